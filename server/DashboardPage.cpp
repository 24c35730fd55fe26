#include "server/DashboardPage.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "server/HtmlText.h"

namespace Server {

namespace {

constexpr const char* STYLE = R"(<style>
body{font-family:sans-serif;margin:0;background:#f4f5f7;color:#222}
header{background:#1d5c3a;color:#fff;padding:12px 24px;display:flex;flex-wrap:wrap;
justify-content:space-between;align-items:baseline;gap:4px 16px}h1{margin:0;font-size:22px}header a{color:#fff}
main{display:grid;grid-template-columns:repeat(auto-fill,minmax(320px,1fr));gap:16px;padding:16px 24px}
section{background:#fff;border-radius:6px;padding:12px 16px;box-shadow:0 1px 2px #0002}
h2{font-size:16px;margin:4px 0 10px}table{border-collapse:collapse;width:100%}
td,th{text-align:left;padding:3px 6px;border-bottom:1px solid #eee}td.n{text-align:right}
.big{font-size:28px;font-weight:bold}pre{white-space:pre-wrap;font-size:12px;margin:0}
label{display:block;margin:4px 0}.wide{grid-column:1/-1}
</style>)";

constexpr const char* CHART_SCRIPT = R"(<script>
(function(){
  var series=JSON.parse(document.getElementById('event-series').textContent);
  var canvas=document.getElementById('events-chart');if(!canvas||!canvas.getContext)return;
  var g=canvas.getContext('2d'),w=canvas.width,h=canvas.height,names={},hours=[],max=1;
  series.forEach(function(p){(names[p.name]=names[p.name]||{})[p.hour]=p.count;
    if(hours.indexOf(p.hour)<0)hours.push(p.hour);if(p.count>max)max=p.count;});
  hours.sort(function(a,b){return a-b;});
  var first=hours.length?hours[0]:0,span=Math.max(1,(hours.length?hours[hours.length-1]:0)-first);
  var colours=['#1d5c3a','#c0392b','#2471a3','#b9770e','#7d3c98','#17a589'],i=0;
  g.strokeStyle='#ccc';g.strokeRect(30,5,w-35,h-25);g.fillStyle='#555';g.font='10px sans-serif';
  g.fillText(String(max),2,12);g.fillText('0',2,h-20);
  Object.keys(names).sort().forEach(function(name){
    var c=colours[i%colours.length];g.strokeStyle=c;g.fillStyle=c;g.beginPath();
    hours.forEach(function(hr,k){var v=names[name][hr]||0,x=30+(w-35)*(hr-first)/span,y=h-20-(h-25)*v/max;
      if(k===0)g.moveTo(x,y);else g.lineTo(x,y);});
    g.stroke();g.fillText(name,35+(i%4)*150,h-6);i++;});
  canvas.setAttribute('data-lines',String(i));
})();
</script>)";

void CountTable(std::ostringstream& out, const char* id, const std::vector<CountRow>& rows) {
    out << "<table id=\"" << id << "\">";
    for (const auto& row : rows) {
        out << "<tr><td>" << HtmlEscaped(row.key) << "</td><td class=\"n\">" << row.count << "</td></tr>";
    }
    out << "</table>";
}

std::string Percent(std::int64_t part, std::int64_t whole) {
    if (whole == 0) {
        return "–";
    }
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << 100.0 * static_cast<double>(part) / static_cast<double>(whole) << "%";
    return out.str();
}

std::int64_t Of(const std::map<std::string, std::int64_t>& counts, const std::string& key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

const char* Checked(bool on) {
    return on ? " checked" : "";
}

}  // namespace

std::string DashboardPage(const Stats& stats, const AdPolicy& policy, bool mayEdit, bool webGame) {
    std::ostringstream out;
    out << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Pellmara backend</title>"
        << STYLE << "</head><body><header><h1>Pellmara backend</h1>";
    if (webGame) {
        out << "<a id=\"play\" href=\"/play/\">Play in the browser</a>";
    }
    out << "</header><main>";

    out << "<section><h2>Devices</h2><div class=\"big\" id=\"devices-total\">" << stats.devices
        << "</div><h2>By platform</h2>";
    CountTable(out, "devices-by-platform", stats.byPlatform);
    out << "<h2>By language</h2>";
    CountTable(out, "devices-by-language", stats.byLanguage);
    out << "<h2>By screen size</h2>";
    CountTable(out, "devices-by-screen", stats.byScreen);
    out << "</section>";

    out << "<section><h2>Games finished</h2><div class=\"big\" id=\"games-total\">" << stats.gamesTotal
        << "</div><p>Won by the player: <span id=\"games-won\">" << stats.gamesWon
        << "</span> (<span id=\"win-rate\">" << Percent(stats.gamesWon, stats.gamesTotal)
        << "</span>)</p><table><tr><th>Length</th><th>Games</th><th>Won</th></tr>";
    for (const char* length : {"3", "4", "5", "-1"}) {
        const auto games = Of(stats.gamesByLength, length);
        out << "<tr><td>" << (std::string(length) == "-1" ? "endless" : std::string(length) + " rounds")
            << "</td><td class=\"n\" id=\"games-" << length << "\">" << games << "</td><td class=\"n\">"
            << Percent(Of(stats.wonByLength, length), games) << "</td></tr>";
    }
    out << "</table></section>";

    out << "<section><h2>Advertisements</h2><table><tr><th>Placement</th><th>Shown</th><th>Clicked</th></tr>";
    for (const char* placement : {"video", "scoreboardInterstitial", "defaultBanner"}) {
        out << "<tr><td>" << placement << "</td><td class=\"n\" id=\"ads-shown-" << placement << "\">"
            << Of(stats.adsShown, placement) << "</td><td class=\"n\" id=\"ads-clicked-" << placement << "\">"
            << Of(stats.adsClicked, placement) << "</td></tr>";
    }
    out << "</table></section>";

    nlohmann::json series = nlohmann::json::array();
    for (const auto& bucket : stats.eventSeries) {
        series.push_back({{"hour", bucket.hour}, {"name", bucket.name}, {"count", bucket.count}});
    }
    // "</" inside the embedded JSON would end the script element early.
    auto seriesText = series.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    for (auto at = seriesText.find("</"); at != std::string::npos; at = seriesText.find("</", at)) {
        seriesText.replace(at, 2, "<\\/");
    }
    out << "<section class=\"wide\"><h2>Analytics events</h2>"
        << "<canvas id=\"events-chart\" width=\"640\" height=\"180\"></canvas>"
        << "<script type=\"application/json\" id=\"event-series\">" << seriesText
        << "</script><table id=\"events\"><tr><th>Event</th><th>Count</th></tr>";
    for (const auto& [name, count] : stats.events) {
        out << "<tr data-event=\"" << HtmlEscaped(name) << "\"><td>" << HtmlEscaped(name)
            << "</td><td class=\"n\">" << count << "</td></tr>";
    }
    out << "</table></section>";

    out << "<section class=\"wide\"><h2>Crash lines (<span id=\"crash-total\">" << stats.crashLines
        << "</span>)</h2><table id=\"crashes\">";
    for (const auto& crash : stats.latestCrashes) {
        out << "<tr><td>" << HtmlEscaped(crash.time) << "</td><td>" << HtmlEscaped(crash.kind)
            << "</td><td><pre>" << HtmlEscaped(crash.text) << "</pre></td></tr>";
    }
    out << "</table></section>";

    const char* disabled = mayEdit ? "" : " disabled";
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
    if (mayEdit) {
        out << "<button type=\"submit\" id=\"save\">Save</button>";
    } else {
        out << "<p><a href=\"/login\">Sign in</a> with the admin token to change these.</p>";
    }
    out << "</form></section></main>" << CHART_SCRIPT << "</body></html>";
    return out.str();
}

std::string SignInPage(const std::string& message) {
    std::ostringstream out;
    out << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Sign in</title>" << STYLE
        << "</head><body><header><h1>Pellmara backend</h1></header><main><section><h2>Sign in</h2>";
    if (!message.empty()) {
        out << "<p id=\"message\">" << HtmlEscaped(message) << "</p>";
    }
    out << "<form method=\"post\" action=\"/login\"><label>Admin token <input type=\"password\" "
           "name=\"token\" "
           "id=\"token\" autocomplete=\"current-password\"></label><button type=\"submit\" "
           "id=\"sign-in\">Sign "
           "in</button></form></section></main></body></html>";
    return out.str();
}

std::string RefusedPage(const std::string& message) {
    std::ostringstream out;
    out << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Not saved</title>" << STYLE
        << "</head><body><header><h1>Pellmara backend</h1></header><main><section><h2>Not saved</h2><p "
           "id=\"error\">"
        << HtmlEscaped(message)
        << "</p><p><a href=\"/\">Back to the dashboard</a></p></section></main></body></html>";
    return out.str();
}

}  // namespace Server
