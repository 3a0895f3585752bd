/*
 * Builds the HTML fragment of a countdown. countdownCode() emits a style block, a div and a
 * script, in that order. Colours reach the style through CSS variables on the div, while the
 * target time and closing message are written into the script as string literals. The time left is
 * worked out in the visitor's browser, so the markup holds zeros until the first tick. The script
 * must directly follow the div, which it looks up as its previous sibling element.
 */
#include "countdowncode.h"

#include "escape.h"
#include "scriptescape.h"

namespace vantelle::wizards {

namespace {

// The [hidden] rules are needed because display: flex on the units would otherwise override the
// browser's own hiding of such elements. The :empty rule keeps the message paragraph out of the
// layout until the script fills it, so its markup must not contain even a space.
QString style()
{
    return QStringLiteral(R"(<style>
.vt-cdw {
  color-scheme: light;
  box-sizing: border-box;
  max-width: 100%;
  display: inline-block;
  padding: .8em 1em;
  border-radius: .6em;
  color: var(--vt-cdw-color);
  background: var(--vt-cdw-background);
  font-family: system-ui, "Microsoft JhengHei", "Noto Sans CJK TC", sans-serif;
  text-align: center;
}
.vt-cdw-title {
  margin: 0 0 .5em;
  font-size: 1.15em;
  font-weight: bold;
}
.vt-cdw-units {
  display: flex;
  flex-wrap: wrap;
  justify-content: center;
  gap: .5em;
  margin: 0;
}
.vt-cdw-title[hidden],
.vt-cdw-units[hidden] {
  display: none;
}
.vt-cdw-unit {
  display: flex;
  flex-direction: column;
  align-items: center;
  min-width: 3.4em;
  padding: .35em .3em;
  border: 2px solid var(--vt-cdw-accent);
  border-radius: .4em;
}
.vt-cdw-num {
  color: var(--vt-cdw-accent);
  font-size: 2em;
  font-weight: bold;
  font-variant-numeric: tabular-nums;
  line-height: 1.1;
}
.vt-cdw-label {
  font-size: .85em;
  white-space: nowrap;
}
.vt-cdw-done {
  margin: .5em 0 0;
  color: var(--vt-cdw-accent);
  font-size: 1.3em;
  font-weight: bold;
}
.vt-cdw-done:empty {
  display: none;
}
.vt-cdw-when {
  margin: .6em 0 0;
  font-size: .85em;
}
</style>)");
}

// The script finds each number by its data-part key: d, h, m or s. The label is user text and goes
// through htmlText(); the key is inserted as it is, so pass literals only.
QString unit(const QString &part, const QString &label)
{
    return u"  <span class=\"vt-cdw-unit\"><span class=\"vt-cdw-num\" data-part=\"" + part
        + u"\">0</span><span class=\"vt-cdw-label\">" + htmlText(label) + u"</span></span>\n";
}

// Month and day are not padded but the time is: 2030年1月1日 00:00.
QString whenText(const QDateTime &target)
{
    const QDate d = target.date();
    const QTime t = target.time();
    return QString::number(d.year()) + u'年' + QString::number(d.month()) + u'月'
        + QString::number(d.day()) + u"日 " + t.toString(QStringLiteral("HH:mm"));
}

QString script(const CountdownSettings &s)
{
    // The target is local time in the visitor's browser: an ISO date without a zone.
    const QString target = s.target.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // An empty string is false in the script, so the Zeros choice leaves title and numbers in
    // place at zero.
    const QString done = s.atZero == CountdownAtZero::Message ? s.doneText : QString();
    // All units derive from one count of whole seconds: 90061 gives 1 day and 01 for hours,
    // minutes and seconds. A past target is clamped to 0. At zero, or when the date cannot be
    // parsed, tick() returns without setting another timer.
    return u"<script>\n(function () {\n  var root = "
           u"document.currentScript.previousElementSibling;\n"
           u"  var target = new Date("
        + jsString(target) + u").getTime();\n  var doneText = " + jsString(done) + u";\n"
        + QStringLiteral(R"(  var parts = {};
  root.querySelectorAll('.vt-cdw-num').forEach(function (el) { parts[el.dataset.part] = el; });
  var units = root.querySelector('.vt-cdw-units');
  var title = root.querySelector('.vt-cdw-title');
  var done = root.querySelector('.vt-cdw-done');
  var pad = function (n) { return (n < 10 ? '0' : '') + n; };
  function tick() {
    var left = Math.max(0, Math.floor((target - Date.now()) / 1000));
    if (parts.s) {
      parts.s.textContent = pad(left % 60);
    }
    parts.m.textContent = pad(Math.floor(left / 60) % 60);
    parts.h.textContent = pad(Math.floor(left / 3600) % 24);
    parts.d.textContent = String(Math.floor(left / 86400));
    if (left === 0 || isNaN(left)) {
      // At zero the message, when there is one, takes the place of the title and numbers.
      if (doneText) {
        units.hidden = true;
        if (title) title.hidden = true;
        done.textContent = doneText;
      }
      return;
    }
    setTimeout(tick, 1000 - (Date.now() % 1000));
  }
  tick();
})();
</script>)");
}

} // namespace

QString countdownCode(const CountdownSettings &s)
{
    QString markup = u"<div class=\"vt-cdw\" style=\"--vt-cdw-color: " + cssColor(s.textColor)
        + u"; --vt-cdw-background: " + cssColor(s.background) + u"; --vt-cdw-accent: "
        + cssColor(s.accent) + u";\">\n";
    // A title of blanks counts as none; the script therefore checks its title element for null
    // before hiding it.
    if (!s.title.trimmed().isEmpty())
        markup += u"<p class=\"vt-cdw-title\">" + htmlText(s.title) + u"</p>\n";
    markup += QStringLiteral("<p class=\"vt-cdw-units\" role=\"timer\">\n");
    markup += unit(QStringLiteral("d"), s.dayLabel);
    markup += unit(QStringLiteral("h"), s.hourLabel);
    markup += unit(QStringLiteral("m"), s.minuteLabel);
    // The script tests for the seconds part alone. It writes to days, hours and minutes
    // unconditionally, so those three must always be emitted.
    if (s.showSeconds)
        markup += unit(QStringLiteral("s"), s.secondLabel);
    // The live region is in the page before its text arrives, which lets screen readers announce
    // the message as a change.
    markup += QStringLiteral("</p>\n<p class=\"vt-cdw-done\" aria-live=\"polite\"></p>\n");
    markup += u"<p class=\"vt-cdw-when\">" + htmlText(whenText(s.target)) + u"</p>\n</div>";
    return style() + u'\n' + markup + u'\n' + script(s) + u'\n';
}

} // namespace vantelle::wizards
