/*
 * Writes a notice bar as one page fragment from a NoticeSettings. noticeCode joins three parts: a
 * fixed style sheet, markup whose data attributes pick the rules in it, and a script that finds
 * the markup as the element just before itself. User text enters the markup through htmlText, the
 * link after safeLinkAddress has tested its scheme, and the storage key enters the script through
 * jsString.
 */
#include "noticecode.h"

#include <QCryptographicHash>

#include "escape.h"
#include "scriptescape.h"

namespace vantelle::wizards {

namespace {

// The names are the data-kind values the style sheet selects on. "info" has no rule of its own
// there and takes the base colours.
QString kindName(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Warning:
        return QStringLiteral("warning");
    case NoticeKind::Success:
        return QStringLiteral("success");
    case NoticeKind::Urgent:
        return QStringLiteral("urgent");
    case NoticeKind::Info:
        break;
    }
    return QStringLiteral("info");
}

// A kind swaps three custom properties and no other rule. The dark block must follow the light
// rules and repeat each kind, as plain .vt-nb loses to .vt-nb[data-kind]. For scrolling, the
// padding puts the text one track width to the right and the animation moves it by its full width:
// a 400px track and 600px of text give 1000px of travel, from past the right edge to past the
// left. Without the [hidden] rule, display: flex would override the attribute.
QString style()
{
    return QStringLiteral(R"(<style>
.vt-nb {
  --vt-nb-fg: #0b3d6e;
  --vt-nb-bg: #e8f1fb;
  --vt-nb-edge: #2563a8;
  color-scheme: light dark;
  box-sizing: border-box;
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  gap: .4em .8em;
  max-width: 100%;
  padding: .5em .8em;
  border-left: .35em solid var(--vt-nb-edge);
  color: var(--vt-nb-fg);
  background: var(--vt-nb-bg);
  font-family: system-ui, "Microsoft JhengHei", "Noto Sans CJK TC", sans-serif;
  line-height: 1.5;
}
.vt-nb[data-kind="warning"] { --vt-nb-fg: #5c3d00; --vt-nb-bg: #fff4d6; --vt-nb-edge: #b7791f; }
.vt-nb[data-kind="success"] { --vt-nb-fg: #14532d; --vt-nb-bg: #e6f6ea; --vt-nb-edge: #2f855a; }
.vt-nb[data-kind="urgent"] { --vt-nb-fg: #ffffff; --vt-nb-bg: #b91c1c; --vt-nb-edge: #7f1d1d; }
@media (prefers-color-scheme: dark) {
  .vt-nb { --vt-nb-fg: #dbeafe; --vt-nb-bg: #17304d; --vt-nb-edge: #60a5fa; }
  .vt-nb[data-kind="warning"] { --vt-nb-fg: #fde68a; --vt-nb-bg: #3d2c05; --vt-nb-edge: #d69e2e; }
  .vt-nb[data-kind="success"] { --vt-nb-fg: #bbf7d0; --vt-nb-bg: #123222; --vt-nb-edge: #48bb78; }
  .vt-nb[data-kind="urgent"] { --vt-nb-fg: #ffffff; --vt-nb-bg: #8b1515; --vt-nb-edge: #fca5a5; }
}
.vt-nb[hidden] {
  display: none;
}
.vt-nb-track {
  flex: 1 1 12em;
  min-width: 0;
  overflow: hidden;
}
.vt-nb-text {
  display: block;
}
.vt-nb[data-scroll="1"] .vt-nb-text {
  display: inline-block;
  padding-left: 100%;
  white-space: nowrap;
  animation: vt-nb-scroll var(--vt-nb-duration) linear infinite;
}
.vt-nb[data-scroll="1"]:hover .vt-nb-text,
.vt-nb[data-scroll="1"]:focus-within .vt-nb-text,
.vt-nb.vt-nb-paused .vt-nb-text {
  animation-play-state: paused;
}
@keyframes vt-nb-scroll {
  to { transform: translateX(-100%); }
}
.vt-nb-link {
  color: inherit;
  font-weight: bold;
  white-space: nowrap;
}
.vt-nb-actions {
  display: flex;
  gap: .4em;
  margin-left: auto;
}
.vt-nb-actions button {
  min-width: 2.2em;
  min-height: 2.2em;
  padding: .1em .6em;
  border: 1px solid currentColor;
  border-radius: .3em;
  color: inherit;
  background: transparent;
  font: inherit;
  cursor: pointer;
}
.vt-nb a:focus-visible, .vt-nb-actions button:focus-visible {
  outline: 3px solid currentColor;
  outline-offset: 2px;
}
@media (prefers-reduced-motion: reduce) {
  /* The whole text stands still and wraps; nothing moves, so nothing needs pausing. */
  .vt-nb[data-scroll="1"] .vt-nb-text {
    display: block;
    padding-left: 0;
    white-space: normal;
    animation: none;
  }
  .vt-nb .vt-nb-pause {
    display: none;
  }
}
</style>)");
}

// With s.remember off the key is empty, which turns off both reading and writing of storage, so
// closing lasts until the page is loaded again. Either button may be absent from the markup, hence
// the tests on pause and close. stored(value) writes and then reads back; stored() just reads.
QString script(const NoticeSettings &s, const QString &key)
{
    return u"<script>\n(function () {\n  var root = "
           u"document.currentScript.previousElementSibling;\n"
           u"  var key = "
        + jsString(s.remember ? key : QString()) + u";\n"
        + QStringLiteral(R"(  var pause = root.querySelector('.vt-nb-pause');
  var close = root.querySelector('.vt-nb-close');
  var stored = function (value) {
    // Storage may be off (private windows, file pages): the notice then simply shows.
    try {
      if (value) localStorage.setItem(key, value);
      return localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  };
  if (key && stored() === '1') root.hidden = true;
  if (pause) {
    pause.addEventListener('click', function () {
      var paused = root.classList.toggle('vt-nb-paused');
      pause.setAttribute('aria-pressed', String(paused));
      pause.textContent = paused ? '繼續' : '暫停';
    });
  }
  if (close) {
    close.addEventListener('click', function () {
      root.hidden = true;
      if (key) stored('1');
    });
  }
})();
</script>)");
}

} // namespace

QString safeLinkAddress(const QString &address)
{
    // Browsers ignore tabs and line breaks inside an address ("java\tscript:"), so they go
    // before the scheme is read; inner spaces are kept as %20.
    QString a;
    for (const QChar c : address.trimmed()) {
        if (c == u' ')
            a += QStringLiteral("%20");
        else if (c.unicode() > 0x20 && c.unicode() != 0x7f)
            a += c;
    }
    const qsizetype colon = a.indexOf(u':');
    qsizetype end = a.size();
    for (const QChar c : { u'/', u'?', u'#' }) {
        const qsizetype at = a.indexOf(c);
        if (at >= 0)
            end = qMin(end, at);
    }
    if (colon < 0 || colon > end)
        return a; // relative
    const QString scheme = a.left(colon).toLower();
    const bool allowed
        = scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"tel";
    return allowed ? a : QString();
}

QString noticeCode(const NoticeSettings &s)
{
    // One key per notice text: a new notice shows again to those who closed the old one.
    const QString key = u"vt-nb-"
        + QString::fromLatin1(
            QCryptographicHash::hash(s.text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString link = safeLinkAddress(s.linkAddress);
    // The duration is clamped here too, whatever the caller put in the settings: 2 gives 4s and
    // 500 gives 120s.
    QString markup = u"<div class=\"vt-nb\" role=\"region\" aria-label=\"公告\" data-kind=\""
        + kindName(s.kind) + u"\" data-scroll=\"" + (s.scroll ? u'1' : u'0')
        + u"\" style=\"--vt-nb-duration: " + QString::number(qBound(4, s.duration, 120))
        + u"s;\">\n<div class=\"vt-nb-track\"><span class=\"vt-nb-text\">" + htmlText(s.text)
        + u"</span></div>\n";
    // The link is escaped as well, because safeLinkAddress lets quotes and & through.
    if (!link.isEmpty())
        markup += u"<a class=\"vt-nb-link\" href=\"" + htmlText(link) + u"\">"
            + htmlText(s.linkText.trimmed().isEmpty() ? link : s.linkText) + u"</a>\n";
    if (s.scroll || s.closable) {
        markup += QStringLiteral("<div class=\"vt-nb-actions\">");
        if (s.scroll)
            markup += QStringLiteral("<button type=\"button\" class=\"vt-nb-pause\" "
                                     "aria-pressed=\"false\">暫停</button>");
        if (s.closable)
            markup += QStringLiteral(
                "<button type=\"button\" class=\"vt-nb-close\" aria-label=\"關閉公告\">×</button>");
        markup += QStringLiteral("</div>\n");
    }
    markup += QStringLiteral("</div>");
    // The script must directly follow the markup, whose last element it takes for the bar; the
    // line break between them is text and does not count.
    return style() + u'\n' + markup + u'\n' + script(s, key) + u'\n';
}

} // namespace vantelle::wizards
