/*
 * Builds the dashboard's HTML as one string, along with the sign-in page and the page for a
 * refused change. DashboardPage writes the head, the links between views, the filter form, the
 * sections of the chosen view and then the figures as JSON, which the chart script at the end of
 * the body reads in the browser. The filters of the request are carried along in each view link
 * and shown again in the form, so switching views keeps them. Texts that come from the input pass
 * through HtmlEscaped or, in queries, UrlEncoded as well.
 */
#include "server/DashboardPage.h"

#include <algorithm>
#include <sstream>

#include "server/ChartLibrary.h"
#include "server/DashboardViews.h"
#include "server/HtmlText.h"
#include "server/MetricTime.h"

namespace Server {

namespace {

// Shared by the three pages and written with its own style tags, so it goes into the head as it
// is. The raw string ends at the first closing parenthesis followed by a quote, so the rules must
// not contain that pair. A section's min-width of 0 lets a wide table scroll inside its grid cell
// instead of stretching it, and the fixed height of .chart gives the charts their size, as they
// are drawn without a fixed aspect ratio.
constexpr const char* STYLE = R"(<style>
body{font-family:sans-serif;margin:0;background:#f4f5f7;color:#222}
header{background:#1d5c3a;color:#fff;padding:12px 24px;display:flex;flex-wrap:wrap;
justify-content:space-between;align-items:baseline;gap:4px 16px}h1{margin:0;font-size:22px}header a{color:#fff}
nav{display:flex;flex-wrap:wrap;gap:4px 14px;padding:8px 24px;background:#e3ebe6}nav a{color:#1d5c3a}
nav a.here{font-weight:bold;text-decoration:none}
form.filters{display:flex;flex-wrap:wrap;gap:8px 14px;align-items:center;padding:10px 24px;background:#fff;
border-bottom:1px solid #ddd}form.filters label{display:inline}
main{display:grid;grid-template-columns:repeat(auto-fill,minmax(320px,1fr));gap:16px;padding:16px 24px}
section{background:#fff;border-radius:6px;padding:12px 16px;box-shadow:0 1px 2px #0002;min-width:0}
h2{font-size:16px;margin:4px 0 10px}table{border-collapse:collapse;width:100%}
.scroll{overflow-x:auto}td,th{text-align:left;padding:3px 6px;border-bottom:1px solid #eee;vertical-align:top}
td.n,th.n{text-align:right}.big{font-size:28px;font-weight:bold}.tiles{display:flex;flex-wrap:wrap;gap:12px 28px}
.tile span{display:block;font-size:12px;color:#555}pre{white-space:pre-wrap;word-break:break-word;font-size:12px;margin:0}
label{display:block;margin:4px 0}.wide{grid-column:1/-1}.chart{position:relative;height:240px}
.note{color:#8a5a00}.error{color:#a31515;font-weight:bold}
@media (max-width:600px){main{padding:12px;gap:12px}header,nav,form.filters{padding-left:12px;padding-right:12px}}
</style>)";

// The one table between views and their names in the address, read in both directions by ViewName
// and ReadDashboardView. Its order is the order of the links in the page, and the names also end
// up in the element ids ("view-ads"). A view missing here gets no link and cannot be asked for by
// name.
const std::vector<std::pair<DashboardView, const char*>> VIEWS = {
    {DashboardView::Overview, "overview"}, {DashboardView::Retention, "retention"},
    {DashboardView::Versions, "versions"}, {DashboardView::Ads, "ads"},
    {DashboardView::Crashes, "crashes"},   {DashboardView::Events, "events"},
    {DashboardView::Settings, "settings"}};

// Gives the heading shown to people, which may differ from the name in the address: Ads is
// "Advertisements" here and "ads" in VIEWS.
const char* ViewTitle(DashboardView view) {
    switch (view) {
        case DashboardView::Overview:
            return "Overview";
        case DashboardView::Retention:
            return "Retention";
        case DashboardView::Versions:
            return "Versions";
        case DashboardView::Ads:
            return "Advertisements";
        case DashboardView::Crashes:
            return "Crashes";
        case DashboardView::Events:
            return "Events";
        case DashboardView::Settings:
            return "Settings";
    }
    return "";
}

const char* ViewName(DashboardView view) {
    for (const auto& [each, name] : VIEWS) {
        if (each == view) {
            return name;
        }
    }
    // A view without an entry in VIEWS falls back to the first page's name, so a link stays
    // usable.
    return "overview";
}

// The charts, drawn from the figures embedded in the page: every day (or hour)
// of the range on the axis, no line across a day without a value (a share of
// nothing), the legend below the chart.
constexpr const char* CHART_SCRIPT = R"(<script>
(function(){
  var figures=JSON.parse(document.getElementById('figures').textContent);
  var canvases=document.querySelectorAll('canvas[data-chart]');
  if(!window.Chart){canvases.forEach(function(c){c.parentNode.className='note';
    c.parentNode.textContent='The charts need Debian\'s libjs-chart.js (tools/setup.sh installs it); the figures are in the tables.';});return;}
  var months=['Jan','Feb','Mar','Apr','May','Jun','Jul','Aug','Sep','Oct','Nov','Dec'];
  function label(t){var d=months[+t.substr(5,2)-1]+' '+(+t.substr(8,2));
    return t.length<=10||t.substr(11,2)==='00'?d:t.substr(11,5);}
  function per(rows,key){return rows.map(function(r){return r[key];});}
  function pct(v){return v===null?null:Math.round(v*1000)/10;}
  var hourly=figures.range.hourly,series=figures.series;
  var when=per(series,hourly?'hour':'day').map(label);
  var colours=['#1d5c3a','#2471a3','#c0392b','#b9770e','#7d3c98','#17a589'];
  var makers={
    active:function(){var rows=hourly?figures.active_devices_hourly:figures.active_devices;
      return {labels:per(rows,hourly?'hour':'day').map(label),sets:[{label:'Active devices',data:per(rows,'devices')}]};},
    new_devices:function(){return {type:'bar',labels:per(figures.new_devices,'day').map(label),
      sets:[{label:'New devices',data:per(figures.new_devices,'devices')}]};},
    games:function(){return {labels:when,sets:[{label:'Games',data:per(series,'games'),type:'bar'},
      {label:'Win rate %',data:per(series,'win_rate').map(pct),yAxisID:'share'}]};},
    sessions:function(){return {labels:when,sets:[{label:'Sessions',data:per(series,'sessions'),type:'bar'},
      {label:'Average minutes',data:per(series,'average_session_seconds').map(function(s){
        return s===null?null:Math.round(s/6)/10;}),yAxisID:'share'}]};},
    retention:function(){var rows=figures.retention;return {labels:per(rows,'day').map(label),percent:true,
      sets:['d1','d7','d30'].map(function(k){return {label:'Back on day '+k.substr(1)+' %',data:per(rows,k).map(pct)};})};},
    ads:function(){return {labels:when,sets:[{label:'Shown',data:per(series,'ads_shown')},
      {label:'Clicked',data:per(series,'ads_clicked')}]};},
    crashes:function(){return {type:'bar',labels:when,sets:[{label:'Crash lines',data:per(series,'crashes')}]};},
    events:function(){return {labels:when,sets:[{label:'Events',data:per(series,'events')}]};},
    versions:function(){var names=Object.keys(figures.versions);return {type:'bar',labels:names,
      sets:[{label:'Devices',data:names.map(function(n){return figures.versions[n].devices;})}]};}
  };
  canvases.forEach(function(canvas){
    var spec=makers[canvas.getAttribute('data-chart')]();
    var shares=spec.sets.some(function(s){return s.yAxisID==='share';});
    var scales={x:{ticks:{autoSkip:true,autoSkipPadding:12,maxRotation:0}},y:{beginAtZero:true,ticks:{precision:0}}};
    if(shares){scales.share={position:'right',min:0,grid:{drawOnChartArea:false}};}
    if(spec.percent){scales.y.max=100;}
    new Chart(canvas,{type:spec.type||'line',
      data:{labels:spec.labels,datasets:spec.sets.map(function(s,i){
        return Object.assign({borderColor:colours[i],backgroundColor:colours[i]+(s.type==='bar'||spec.type==='bar'?'99':''),
          pointRadius:3,spanGaps:false,borderWidth:2},s);})},
      options:{animation:false,responsive:true,maintainAspectRatio:false,scales:scales,
        plugins:{legend:{position:'bottom'}},interaction:{mode:'index',intersect:false}}});
    canvas.setAttribute('data-drawn',String(spec.sets.length));
  });
})();
</script>)";

// The result starts with "?" and has the view first, then the filters in their given order. Names
// and values are encoded one by one, so an "&" inside a value cannot start a new parameter. The
// "&" between parameters is left plain, which is why the caller still escapes the whole for HTML.
std::string Query(const std::vector<std::pair<std::string, std::string>>& filters, DashboardView view) {
    std::string out = "?view=" + std::string(ViewName(view));
    for (const auto& [name, value] : filters) {
        out += "&" + UrlEncoded(name) + "=" + UrlEncoded(value);
    }
    return out;
}

// The first entry of that name wins. A missing filter and an empty one both give an empty text, so
// callers cannot tell them apart.
std::string Value(const std::vector<std::pair<std::string, std::string>>& filters, const std::string& name) {
    for (const auto& [key, value] : filters) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Writes the form so that it shows the state of the current request. The form uses GET, and a
// browser then replaces the query of the action with the form's fields; the view therefore travels
// as a hidden field, or pressing Show would lose it.
void Filters(std::ostringstream& out, const DashboardInput& input) {
    const auto& filters = input.filters;
    const auto range = Value(filters, "range");
    // A start day alone decides that the range is a custom one, whatever "range" says.
    const bool custom = !Value(filters, "from").empty();
    const auto& request = input.metrics.request;
    out << "<form class=\"filters\" method=\"get\" action=\"/\" id=\"filters\"><input type=\"hidden\" "
           "name=\"view\" "
           "value=\""
        << ViewName(input.view) << "\"><label>Time <select name=\"range\" id=\"filter-range\">";
    for (const auto& [value, text] :
         std::vector<std::pair<std::string, std::string>>{{"24h", "last 24 hours"},
                                                          {"7d", "last 7 days"},
                                                          {"30d", "last 30 days"},
                                                          {"90d", "last 90 days"},
                                                          {"", "from – to"}}) {
        // With a custom range only the entry with the empty value is selected. Otherwise the entry
        // equal to "range" is, and "7d" when none was given: no "range" and no "from" shows "last
        // 7 days".
        const bool chosen = custom ? value.empty() : value == (range.empty() ? "7d" : range);
        out << "<option value=\"" << value << "\"" << (chosen ? " selected" : "") << ">" << text
            << "</option>";
    }
    // The days come from the request as it was worked out, not from the filters, so the date
    // fields are filled in for a range such as "30d" too.
    out << "</select></label><label>from <input type=\"date\" name=\"from\" id=\"filter-from\" value=\""
        << DayText(request.firstDay)
        << "\"></label><label>to <input type=\"date\" name=\"to\" id=\"filter-to\" value=\""
        << DayText(request.lastDay)
        << "\"></label><label>Version <select name=\"version\" id=\"filter-version\">"
        << "<option value=\"\">every version</option>";
    // A copy, because the chosen version may have to be added to it.
    auto versions = input.metrics.versionsSeen;
    // A chosen version that is not among those seen still gets an entry. Without it the browser
    // would show "every version", and the next Show would drop the filter.
    if (request.version && std::find(versions.begin(), versions.end(), *request.version) == versions.end()) {
        versions.push_back(*request.version);
    }
    for (const auto& version : versions) {
        // An unset request.version means every version, while one set to an empty text means lines
        // without a version. The pointer-like test has to come first, as an unset optional must
        // not be read.
        const bool chosen = request.version && *request.version == version;
        // The empty value already stands for "every version" in this list, so an empty version
        // needs a value of its own, "unknown".
        const auto name = version.empty() ? std::string("unknown") : version;
        out << "<option value=\"" << HtmlEscaped(name) << "\"" << (chosen ? " selected" : "") << ">"
            << HtmlEscaped(name) << "</option>";
    }
    // A browser sends nothing for an unchecked box, so the absence of test_devices means off. The
    // script below relies on a similar rule: disabled fields are not sent. It disables the range
    // for custom days, the two dates for a fixed range, and the version when it is empty, which
    // keeps the address short and stops a leftover date from turning a fixed range into a custom
    // one.
    out << "</select></label><label><input type=\"checkbox\" name=\"test_devices\" value=\"1\" "
           "id=\"filter-test\""
        << (request.testDevices ? " checked" : "") << "> test devices too</label>"
        << "<button type=\"submit\" id=\"filter-apply\">Show</button></form>"
        // The range chooser sends from and to only for "from – to".
        << "<script>(function(){var "
           "f=document.getElementById('filters'),r=document.getElementById('filter-range');"
           "f.addEventListener('submit',function(){var custom=r.value==='';"
           "['filter-from','filter-to'].forEach(function(id){document.getElementById(id).disabled=!custom;});"
           "r.disabled=custom;var "
           "v=document.getElementById('filter-version');v.disabled=v.value==='';});})();"
           "</script>";
}

}  // namespace

// Compares exactly, including case. For an unknown name out keeps its value, so the caller can set
// a default before the call.
bool ReadDashboardView(const std::string& name, DashboardView& out) {
    for (const auto& [view, each] : VIEWS) {
        if (name == each) {
            out = view;
            return true;
        }
    }
    return false;
}

std::string DashboardPage(const DashboardInput& input) {
    std::ostringstream out;
    out << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Pellmara backend "
           "– "
        << ViewTitle(input.view) << "</title>" << STYLE << "</head><body><header><h1>Pellmara backend</h1>";
    if (input.webGame) {
        out << "<a id=\"play\" href=\"/play/\">Play in the browser</a>";
    }
    out << "</header><nav>";
    // The links repeat the current filters and change only the view. Query joins its parameters
    // with a plain "&", so the text is escaped before it goes into the attribute.
    for (const auto& [view, name] : VIEWS) {
        out << "<a id=\"view-" << name << "\" href=\"/" << HtmlEscaped(Query(input.filters, view)) << "\""
            << (view == input.view ? " class=\"here\"" : "") << ">" << ViewTitle(view) << "</a>";
    }
    out << "</nav>";
    Filters(out, input);
    out << "<main>";
    // An error does not replace the page: the form above and the sections below are still written.
    if (!input.error.empty()) {
        out << "<section class=\"wide\"><p class=\"error\" id=\"filter-error\">" << HtmlEscaped(input.error)
            << "</p></section>";
    }
    DashboardSections(out, input);
    out << "</main>";
    // "</" inside the embedded JSON would end the script element early.
    auto figures = input.figures.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    // JSON allows "\/" for a slash, so JSON.parse gives back the same text: "</b" is written as
    // "<\/b". The search goes on from the same place and ends, because the replaced text no longer
    // matches there.
    for (auto at = figures.find("</"); at != std::string::npos; at = figures.find("</", at)) {
        figures.replace(at, 2, "<\\/");
    }
    out << "<script type=\"application/json\" id=\"figures\">" << figures << "</script>";
    // Without the library window.Chart stays undefined, and the chart script puts a note in place
    // of each canvas.
    if (input.charts) {
        out << "<script src=\"" << ChartLibrary::PATH << "\"></script>";
    }
    // Has to come last: it runs as soon as it is read and needs the canvases, the figures element
    // and the library to be there already.
    out << CHART_SCRIPT << "</body></html>";
    return out.str();
}

// The message is left out when empty, as on a first visit. The form posts the field "token" to
// /login, so the route that reads it depends on both names.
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

// Says why a change was not saved and offers a link back; it holds no form, so nothing is sent
// again from here.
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
