/*
 * Builds the HTML fragment of a clock from a ClockSettings value. clockCode() joins a fixed style
 * block, one div and a fixed script. Only the div varies: its data attributes and CSS variables
 * carry the settings, and the style and script read them in the browser. The script has to follow
 * the div directly, because it finds its clock as the previous sibling element.
 */
#include "clockcode.h"

#include "escape.h"

namespace vantelle::wizards {

namespace {

// The names are the data-style values tested by the CSS selectors; "plain" has no selector of its
// own and gets the base rules alone. Card falls out of the switch, so the last return also covers
// a value outside the enumerators.
QString styleName(ClockStyle style)
{
    switch (style) {
    case ClockStyle::Plain:
        return QStringLiteral("plain");
    case ClockStyle::Digital:
        return QStringLiteral("digital");
    case ClockStyle::Card:
        break;
    }
    return QStringLiteral("card");
}

// The date size is relative to the clock size: at 36 pixels, .42em gives about 15 pixels.
QString style()
{
    return QStringLiteral(R"(<style>
.vt-clock {
  display: inline-block;
  box-sizing: border-box;
  padding: .25em .6em;
  color: var(--vt-clock-color);
  background: var(--vt-clock-background);
  font-size: var(--vt-clock-size);
  font-variant-numeric: tabular-nums;
  line-height: 1.25;
  text-align: center;
  white-space: nowrap;
}
.vt-clock-time {
  display: block;
  font-weight: bold;
}
.vt-clock-date {
  display: block;
  font-size: .42em;
  opacity: .85;
}
.vt-clock[data-style="digital"] {
  font-family: "DejaVu Sans Mono", Consolas, "Courier New", monospace;
  letter-spacing: .06em;
  border: 2px solid currentColor;
  border-radius: 4px;
  text-shadow: 0 0 .3em currentColor;
}
.vt-clock[data-style="card"] {
  border-radius: .35em;
  box-shadow: 0 .12em .45em rgba(0, 0, 0, .35);
}
</style>)");
}

// Each tick sets the timer for the next one: 250 ms into a second it waits 750 ms. In 12-hour
// mode, hour 0 becomes 12 and 13 becomes 1. The weekday array starts with Sunday because getDay()
// returns 0 for it.
QString script()
{
    return QStringLiteral(R"(<script>
(() => {
  const clock = document.currentScript.previousElementSibling;
  const time = clock.querySelector('.vt-clock-time');
  const date = clock.querySelector('.vt-clock-date');
  const twelveHour = clock.dataset.hours === '12';
  const seconds = clock.dataset.seconds === '1';
  const weekdays = ['日', '一', '二', '三', '四', '五', '六'];
  const pad = (n) => String(n).padStart(2, '0');

  function tick() {
    const now = new Date();
    let hours = now.getHours();
    let text = '';
    if (twelveHour) {
      text = hours < 12 ? '上午 ' : '下午 ';
      hours = hours % 12 || 12;
    }
    text += (twelveHour ? String(hours) : pad(hours)) + ':' + pad(now.getMinutes());
    if (seconds) text += ':' + pad(now.getSeconds());
    time.textContent = text;
    if (date) {
      date.textContent = now.getFullYear() + '年' + (now.getMonth() + 1) + '月' + now.getDate()
        + '日 星期' + weekdays[now.getDay()];
    }
    // Waits for the next full second so the display never lags behind.
    setTimeout(tick, 1000 - now.getMilliseconds());
  }
  tick();
})();
</script>)");
}

} // namespace

QString clockCode(const ClockSettings &settings)
{
    // Without the span the script's querySelector() yields null, and its date branch is skipped.
    const QString date
        = settings.showDate ? QStringLiteral("<span class=\"vt-clock-date\"></span>") : QString();
    const QString markup = u"<div class=\"vt-clock\" data-hours=\""
        + QString::number(settings.twelveHour ? 12 : 24) + u"\" data-seconds=\""
        + (settings.showSeconds ? u'1' : u'0') + u"\" data-date=\""
        + (settings.showDate ? u'1' : u'0') + u"\" data-style=\"" + styleName(settings.style)
        + u"\" style=\"--vt-clock-color: " + cssColor(settings.textColor)
        + u"; --vt-clock-background: " + cssColor(settings.background) + u"; --vt-clock-size: "
        + QString::number(settings.fontSize) + u"px;\"><span class=\"vt-clock-time\"></span>" + date
        + u"</div>";
    return style() + u'\n' + markup + u'\n' + script() + u'\n';
}

} // namespace vantelle::wizards
