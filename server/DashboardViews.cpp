/*
 * Writes the HTML body of one dashboard view into a stream. DashboardSections picks the view's
 * function, which draws on the metrics, stats or policy already in the input and reads nothing
 * itself. Small helpers format shares, durations and times, and write the recurring pieces: chart
 * placeholders, tiles, count tables and CSV links. Text that comes from data goes through
 * HtmlEscaped, while titles, ids and table names are literals written as they are.
 */
#include "server/DashboardViews.h"

#include "server/HtmlText.h"
#include "server/MetricTime.h"
#include "server/MetricsJson.h"

namespace Server {

namespace {

// These are lookup keys into the metrics' ads as well as parts of element ids, and they fix the
// order of the rows. A placement in the metrics but not in this list gets no row.
const char* const PLACEMENTS[] = {"video", "scoreboardInterstitial", "defaultBanner"};
// Keys of gamesByLength in row order; "-1" is printed as "endless", the others as so many rounds.
const char* const LENGTHS[] = {"3", "4", "5", "-1"};

// A share with one decimal: 1 of 3 gives "33.3%". With nothing to divide by it gives a dash, so an
// empty range can't be mistaken for a real 0.0%.
std::string Percent(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return "–";
    }
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << 100.0 * static_cast<double>(part) / static_cast<double>(whole) << "%";
    return out.str();
}

// Two fixed decimals, so 7 sessions on 2 devices read "3.50".
std::string Decimal(double value) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << value;
    return out.str();
}

// Minutes and seconds, with the rest of a second cut off: 125900 ms is 125 s and gives "2:05".
// Hours aren't split off, so 3600000 ms gives "60:00".
std::string Minutes(std::int64_t ms) {
    const auto seconds = ms / 1000;
    std::ostringstream out;
    out << seconds / 60 << ":" << (seconds % 60 < 10 ? "0" : "") << seconds % 60;
    return out.str();
}

// "2026-12-24 10:26" (UTC).
std::string Minute(std::int64_t ms) {
    // The first 16 characters reach up to the minutes. Index 10, right after the ten characters of
    // the date, holds the separator that becomes a space.
    auto text = TimeText(ms).substr(0, 16);
    text[10] = ' ';
    return text;
}

// The CSV of one table with the page's filters.
std::string CsvLink(const DashboardInput& input, const char* table) {
    // The values are encoded twice for two readers: UrlEncoded keeps an & or = inside a value from
    // splitting the query, and HtmlEscaped then keeps the finished link within its attribute.
    std::string href = "/api/metrics.csv?table=" + std::string(table);
    for (const auto& [name, value] : input.filters) {
        href += "&" + UrlEncoded(name) + "=" + UrlEncoded(value);
    }
    return " <a class=\"csv\" href=\"" + HtmlEscaped(href) + "\">CSV</a>";
}

// Writes just an empty canvas; data-chart carries the name by which a script can find it and
// choose its figures. Name and title go out unescaped, so pass fixed text.
void Chart(std::ostringstream& out, const char* name, const char* title, bool wide = false) {
    out << "<section" << (wide ? " class=\"wide\"" : "") << "><h2>" << title
        << "</h2><div class=\"chart\"><canvas id=\"chart-" << name << "\" data-chart=\"" << name
        << "\"></canvas></div></section>";
}

// The value isn't escaped: callers pass numbers and the output of the formatters above, and text
// from a device would need HtmlEscaped first.
void Tile(std::ostringstream& out, const char* id, const char* title, const std::string& value) {
    out << "<div class=\"tile\"><span>" << title << "</span><div class=\"big\" id=\"" << id << "\">" << value
        << "</div></div>";
}

// The rows keep the order they are given in. The keys are escaped because they come from what
// devices reported.
void CountTable(std::ostringstream& out, const char* id, const std::vector<CountRow>& rows) {
    out << "<table id=\"" << id << "\">";
    for (const auto& row : rows) {
        out << "<tr><td>" << HtmlEscaped(row.key) << "</td><td class=\"n\">" << row.count << "</td></tr>";
    }
    out << "</table>";
}

// The totals are added up here from the per-day and per-length figures, whereas active devices
// come ready-made, since one device can be active on several days and a sum would count it again.
void Overview(std::ostringstream& out, const DashboardInput& input) {
    const auto& m = input.metrics;
    std::int64_t newDevices = 0;
    for (const auto& day : m.newByDay) {
        newDevices += day.value;
    }
    std::int64_t games = 0;
    std::int64_t won = 0;
    // This sums all lengths in the metrics, including ones the table below has no row for, so the
    // tile can exceed the sum of the table. The win rate is weighted by games: 2 of 10 and 3 of 5
    // make 5 of 15, or 33.3%.
    for (const auto& [length, figures] : m.gamesByLength) {
        games += figures.games;
        won += figures.won;
    }
    out << "<section class=\"wide\"><h2>In this range</h2><div class=\"tiles\">";
    Tile(out, "total-active-devices", "Active devices", std::to_string(m.activeDevices));
    Tile(out, "total-new-devices", "New devices", std::to_string(newDevices));
    Tile(out, "total-sessions", "Sessions", std::to_string(m.sessionsTotal));
    // Both averages test their divisor first. Here a zero would give infinity or NaN as text, and
    // in the session average below it would be an integer division by zero.
    Tile(out, "sessions-per-device", "Sessions per device",
         m.activeDevices > 0
             ? Decimal(static_cast<double>(m.sessionsTotal) / static_cast<double>(m.activeDevices))
             : "–");
    Tile(out, "average-session", "Average session (min:s)",
         m.sessionsTotal > 0 ? Minutes(m.sessionMsTotal / m.sessionsTotal) : "–");
    Tile(out, "total-games", "Games finished", std::to_string(games));
    Tile(out, "win-rate", "Won by the player", Percent(won, games));
    out << "</div></section>";
    Chart(out, "active", input.metrics.request.hourly ? "Active devices per hour" : "Active devices per day",
          true);
    Chart(out, "new_devices", "New devices per day");
    Chart(out, "games", "Games and win rate");
    Chart(out, "sessions", "Sessions and their average length");

    out << "<section><h2>Active devices per week and month" << CsvLink(input, "active_devices_weekly")
        << "</h2><table id=\"table-active-weekly\"><tr><th>Week from</th><th class=\"n\">Devices</th></tr>";
    for (const auto& week : m.activeByWeek) {
        out << "<tr><td>" << DayText(week.bucket) << "</td><td class=\"n\">" << week.value << "</td></tr>";
    }
    out << "</table><table id=\"table-active-monthly\"><tr><th>Month</th><th class=\"n\">Devices</th></tr>";
    for (const auto& month : m.activeByMonth) {
        // The first seven characters of the day are the year and month, as in "2026-12".
        out << "<tr><td>" << DayText(month.bucket).substr(0, 7) << "</td><td class=\"n\">" << month.value
            << "</td></tr>";
    }
    out << "</table></section>";

    out << "<section><h2>Games by length" << CsvLink(input, "games")
        << "</h2><table id=\"table-games\"><tr><th>Length</th><th class=\"n\">Games</th><th "
           "class=\"n\">Won</th></tr>";
    // Going through the fixed list rather than the map keeps a row, and its id, for a length
    // nobody played: it shows 0 games and a dash for the share won.
    for (const char* length : LENGTHS) {
        const auto found = m.gamesByLength.find(length);
        const auto figures = found == m.gamesByLength.end() ? GameFigures{} : found->second;
        out << "<tr><td>" << (std::string(length) == "-1" ? "endless" : std::string(length) + " rounds")
            << "</td><td class=\"n\" id=\"games-" << length << "\">" << figures.games
            << "</td><td class=\"n\">" << Percent(figures.won, figures.games) << "</td></tr>";
    }
    out << "</table><h2>Session lengths" << CsvLink(input, "session_lengths")
        << "</h2><table id=\"table-lengths\">";
    // The same approach for the session lengths: the list sets the order from short to long, which
    // the map's own order need not match, and a missing bucket counts 0.
    for (const char* length : {"0-1m", "1-5m", "5-15m", "15-30m", "30-60m", "60m+"}) {
        const auto found = m.sessionLengths.find(length);
        out << "<tr><td>" << length << "</td><td class=\"n\">"
            << (found == m.sessionLengths.end() ? 0 : found->second) << "</td></tr>";
    }
    out << "</table></section>";

    // From here on the figures come from the stats, which cover all time, so the page's filters
    // don't change them.
    out << "<section><h2>All devices ever seen: <span id=\"devices-total\">" << input.stats.devices
        << "</span></h2><h2>By platform</h2>";
    CountTable(out, "devices-by-platform", input.stats.byPlatform);
    out << "<h2>By language</h2>";
    CountTable(out, "devices-by-language", input.stats.byLanguage);
    out << "<h2>By screen size</h2>";
    CountTable(out, "devices-by-screen", input.stats.byScreen);
    out << "</section>";
}

// One row per day of first sight, each share measured against that day's own new devices.
void Retention(std::ostringstream& out, const DashboardInput& input) {
    Chart(out, "retention", "Share of each day's new devices seen again", true);
    out << "<section class=\"wide\"><h2>Retention by the day devices were first seen"
        << CsvLink(input, "retention")
        << "</h2><div class=\"scroll\"><table id=\"table-retention\"><tr><th>Day</th><th class=\"n\">New "
           "devices</th>"
           "<th class=\"n\">Day 1</th><th class=\"n\">Day 7</th><th class=\"n\">Day 30</th></tr>";
    for (const auto& row : input.metrics.retention) {
        out << "<tr data-day=\"" << DayText(row.day) << "\"><td>" << DayText(row.day)
            << "</td><td class=\"n\">" << row.cohort << "</td>";
        // The columns follow RetentionRow::AFTER by index, so the headings written above must
        // change along with it. "not yet" marks a share that isn't known, as opposed to a known
        // 0.0%. With a cohort of 40 and 10 back, the cell reads "25.0%".
        for (std::size_t k = 0; k < RetentionRow::AFTER.size(); ++k) {
            out << "<td class=\"n\">" << (row.known[k] ? Percent(row.back[k], row.cohort) : "not yet")
                << "</td>";
        }
        out << "</tr>";
    }
    out << "</table></div></section>";
}

void Versions(std::ostringstream& out, const DashboardInput& input) {
    Chart(out, "versions", "Active devices per version");
    out << "<section><h2>Per version" << CsvLink(input, "versions")
        << "</h2><div class=\"scroll\"><table id=\"table-versions\"><tr><th>Version</th><th "
           "class=\"n\">Devices</th>"
           "<th class=\"n\">Sessions</th><th class=\"n\">Games</th><th class=\"n\">Crash lines</th>"
           "<th class=\"n\">Events</th></tr>";
    for (const auto& [version, figures] : input.metrics.versions) {
        // VersionName turns the stored version into its display name, and the cell and
        // data-version use the same text, so a row can be found by what it shows.
        const auto name = VersionName(version);
        out << "<tr data-version=\"" << HtmlEscaped(name) << "\"><td>" << HtmlEscaped(name)
            << "</td><td class=\"n\">" << figures.devices << "</td><td class=\"n\">" << figures.sessions
            << "</td><td class=\"n\">" << figures.games << "</td><td class=\"n\">" << figures.crashes
            << "</td><td class=\"n\">" << figures.events << "</td></tr>";
    }
    out << "</table></div></section>";
}

// Writes a row for each listed placement even when the metrics have none for it, so the ids exist
// on every rendering.
void Ads(std::ostringstream& out, const DashboardInput& input) {
    out << "<section class=\"wide\"><h2>Advertisements per placement" << CsvLink(input, "ads")
        << "</h2><div class=\"scroll\"><table id=\"table-ads\"><tr><th>Placement</th><th "
           "class=\"n\">Asked</th>"
           "<th class=\"n\">Allowed</th><th class=\"n\">Shown</th><th class=\"n\">Clicked</th>"
           "<th class=\"n\">Click-through</th></tr>";
    for (const char* placement : PLACEMENTS) {
        const auto found = input.metrics.ads.find(placement);
        // A missing placement falls back to empty figures, and its click-through becomes a dash
        // because nothing was shown. Click-through divides by shown, not by asked or allowed: 3
        // clicks on 200 shown give "1.5%".
        const auto figures = found == input.metrics.ads.end() ? AdFigures{} : found->second;
        out << "<tr><td>" << placement << "</td><td class=\"n\" id=\"ads-asked-" << placement << "\">"
            << figures.asked << "</td><td class=\"n\" id=\"ads-allowed-" << placement << "\">"
            << figures.allowed << "</td><td class=\"n\" id=\"ads-shown-" << placement << "\">"
            << figures.shown << "</td><td class=\"n\" id=\"ads-clicked-" << placement << "\">"
            << figures.clicked << "</td><td class=\"n\" id=\"ads-ctr-" << placement << "\">"
            << Percent(figures.clicked, figures.shown) << "</td></tr>";
    }
    out << "</table></div></section>";
    Chart(out, "ads", "Shown and clicked", true);
}

// One row per group of crash lines, with the sample in a pre element so that its line breaks
// survive.
void Crashes(std::ostringstream& out, const DashboardInput& input) {
    Chart(out, "crashes", "Crash lines", true);
    out << "<section class=\"wide\"><h2>Crash groups" << CsvLink(input, "crash_groups")
        << "</h2><div class=\"scroll\"><table id=\"table-crashes\"><tr><th>First line</th><th "
           "class=\"n\">Lines</th>"
           "<th class=\"n\">Devices</th><th>First seen</th><th>Last "
           "seen</th><th>Versions</th><th>Sample</th></tr>";
    for (const auto& group : input.metrics.crashGroups) {
        std::string versions;
        for (const auto& version : group.versions) {
            // The comma goes before each name but the first, giving "1.2, 1.3". The joined text is
            // escaped once, when it is written.
            versions += (versions.empty() ? "" : ", ") + VersionName(version);
        }
        out << "<tr class=\"crash-group\"><td class=\"fingerprint\">" << HtmlEscaped(group.fingerprint)
            << "</td><td class=\"n count\">" << group.count << "</td><td class=\"n devices\">"
            << group.devices << "</td><td>" << Minute(group.firstMs) << "</td><td>" << Minute(group.lastMs)
            << "</td><td>" << HtmlEscaped(versions) << "</td><td><pre class=\"sample\">"
            << HtmlEscaped(group.sample) << "</pre></td></tr>";
    }
    out << "</table></div></section>";
}

// Lists the events as links that reopen this view narrowed to one event, and adds the parameter
// table once such an event is chosen.
void Events(std::ostringstream& out, const DashboardInput& input) {
    Chart(out, "events", "Events", true);
    std::string base = "/?view=events";
    for (const auto& [name, value] : input.filters) {
        // The current event is left out because each row appends its own, and a query naming event
        // twice is refused. With the filters version=1.2 and event=start, the row "win" links to
        // /?view=events&version=1.2&event=win.
        if (name != "event") {
            base += "&" + UrlEncoded(name) + "=" + UrlEncoded(value);
        }
    }
    out << "<section><h2>Events by name" << CsvLink(input, "events")
        << "</h2><table id=\"table-events\"><tr><th>Event</th><th class=\"n\">Count</th></tr>";
    for (const auto& [name, count] : input.metrics.events) {
        out << "<tr data-event=\"" << HtmlEscaped(name) << "\"><td><a href=\""
            << HtmlEscaped(base + "&event=" + UrlEncoded(name)) << "\">" << HtmlEscaped(name)
            << "</a></td><td class=\"n\">" << count << "</td></tr>";
    }
    out << "</table></section>";
    // Without a chosen event the parameter table is omitted altogether. A chosen event without
    // parameters still gets the heading and an empty table.
    if (!input.metrics.request.event.empty()) {
        out << "<section><h2>" << HtmlEscaped(input.metrics.request.event) << " by parameter value"
            << CsvLink(input, "event_params")
            << "</h2><table id=\"table-event-params\"><tr><th>Parameter</th><th>Value</th><th "
               "class=\"n\">Count</th>"
               "</tr>";
        for (const auto& param : input.metrics.eventParams) {
            out << "<tr><td>" << HtmlEscaped(param.param) << "</td><td>" << HtmlEscaped(param.value)
                << "</td><td class=\"n\">" << param.count << "</td></tr>";
        }
        out << "</table></section>";
    }
}

// The leading space separates the attribute from the one before it.
const char* Checked(bool on) {
    return on ? " checked" : "";
}

// The name attributes are the keys the form posts to /admin/settings, so renaming one means
// changing its handler too. A browser sends nothing for an unchecked box, so a switch turned off
// arrives as a missing field.
void Settings(std::ostringstream& out, const DashboardInput& input) {
    const auto& policy = input.policy;
    // A reader without edit rights sees the current values in disabled fields, with a sign-in link
    // in place of the Save button.
    const char* disabled = input.mayEdit ? "" : " disabled";
    out << "<section class=\"wide\"><h2>Advertising policy and remote values</h2>"
        << "<form method=\"post\" action=\"/admin/settings\" id=\"policy\">"
        << "<label><input type=\"checkbox\" name=\"show_ads\" id=\"show_ads\"" << Checked(policy.showAds)
        << disabled << "> show_ads (the game's master switch)</label>"
        << "<label>Game id <input name=\"game_id\" id=\"game_id\" value=\"" << HtmlEscaped(policy.gameId)
        << "\"" << disabled << "></label>"
        << "<label><input type=\"checkbox\" name=\"ad_video\" id=\"ad_video\"" << Checked(policy.video)
        << disabled << "> video</label>"
        << "<label><input type=\"checkbox\" name=\"ad_scoreboardInterstitial\" "
           "id=\"ad_scoreboardInterstitial\""
        << Checked(policy.scoreboardInterstitial) << disabled << "> scoreboardInterstitial</label>"
        << "<label><input type=\"checkbox\" name=\"ad_defaultBanner\" id=\"ad_defaultBanner\""
        << Checked(policy.defaultBanner) << disabled << "> defaultBanner</label>"
        << "<label>At most one full-screen advertisement per device every <input type=\"number\" min=\"0\" "
           "max=\"1440\" name=\"interstitial_gap_minutes\" id=\"interstitial_gap_minutes\" value=\""
        << policy.interstitialGapMinutes << "\"" << disabled << "> minutes</label>";
    if (input.mayEdit) {
        out << "<button type=\"submit\" id=\"save\">Save</button>";
    } else {
        out << "<p><a href=\"/login\">Sign in</a> with the admin token to change these.</p>";
    }
    out << "</form></section>";
}

}  // namespace

// Appends to the stream without a surrounding page. The input's policy and stats must already be
// filled for the view: Settings prints the policy, Overview the stats. A new view needs a case
// here, or its page has no sections.
void DashboardSections(std::ostringstream& out, const DashboardInput& input) {
    switch (input.view) {
        case DashboardView::Overview:
            Overview(out, input);
            break;
        case DashboardView::Retention:
            Retention(out, input);
            break;
        case DashboardView::Versions:
            Versions(out, input);
            break;
        case DashboardView::Ads:
            Ads(out, input);
            break;
        case DashboardView::Crashes:
            Crashes(out, input);
            break;
        case DashboardView::Events:
            Events(out, input);
            break;
        case DashboardView::Settings:
            Settings(out, input);
            break;
    }
}

}  // namespace Server
