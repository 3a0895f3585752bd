/*
 * Turns the popup settings into a fragment of HTML: a fixed style sheet, the markup and a fixed
 * script. Settings reach the page only through the markup, as inline custom properties for the
 * style and data attributes for the script, so neither of those has to be generated. The script
 * finds its elements by position: the dialog is the element right before it and the opening button
 * the one right before the dialog. That order must be kept, and it lets several popups share a
 * page.
 */
#include "popupcode.h"

#include <QCryptographicHash>

#include "escape.h"

namespace vantelle::wizards {

namespace {

QString style()
{
    // The width gives way on narrow screens: at 420px on a screen 360px wide the window becomes
    // 360 - 32 = 328px. The dialog has no padding of its own, so a click that hits the dialog
    // element itself lies outside the content, which the script relies on.
    return QStringLiteral(R"(<style>
.vt-popup {
  box-sizing: border-box;
  width: min(var(--vt-popup-width), calc(100vw - 2em));
  padding: 0;
  border: none;
  border-radius: 8px;
  color: var(--vt-popup-color);
  background: var(--vt-popup-background);
  box-shadow: 0 12px 40px rgba(0, 0, 0, .35);
  font-size: 16px;
}
.vt-popup::backdrop {
  background: rgba(0, 0, 0, .45);
}
.vt-popup-title {
  margin: 0;
  padding: .65em 2.8em .65em 1em;
  border-radius: 8px 8px 0 0;
  font-size: 1.15em;
  color: var(--vt-popup-title-color);
  background: var(--vt-popup-title-background);
}
.vt-popup-message {
  margin: 0;
  padding: 1em 1.2em;
  line-height: 1.7;
  overflow-wrap: anywhere;
}
.vt-popup-close {
  position: absolute;
  top: .5em;
  right: .6em;
  width: 1.8em;
  height: 1.8em;
  padding: 0;
  border: none;
  border-radius: 50%;
  color: var(--vt-popup-title-color);
  background: transparent;
  font-size: 1.1em;
  line-height: 1;
  cursor: pointer;
}
.vt-popup-close:hover, .vt-popup-close:focus-visible {
  background: rgba(127, 127, 127, .3);
}
.vt-popup-actions {
  margin: 0;
  padding: 0 1.2em 1.1em;
  text-align: right;
}
.vt-popup-actions button, .vt-popup-open {
  padding: .45em 1.5em;
  border: none;
  border-radius: 4px;
  color: var(--vt-popup-title-color);
  background: var(--vt-popup-title-background);
  font: inherit;
  cursor: pointer;
}
</style>)");
}

QString script()
{
    // If the page has already finished loading, the load event will not come again, so the timer
    // starts at once. The visit is recorded only after the window has been shown. Reading or
    // writing localStorage can throw, and both are caught so that the popup still opens. Delay,
    // key and once-only are read for the automatic opening only.
    return QStringLiteral(R"(<script>
(() => {
  const popup = document.currentScript.previousElementSibling;
  if (popup.dataset.trigger === 'button') {
    popup.previousElementSibling.addEventListener('click', () => popup.showModal());
  } else {
    const key = popup.dataset.key;
    const once = popup.dataset.once === '1';
    const seen = () => {
      try {
        return once && localStorage.getItem(key) === '1';
      } catch (error) {
        return false; // storage switched off: show it every time
      }
    };
    const open = () => {
      if (popup.open || seen()) return;
      popup.showModal();
      if (once) {
        try {
          localStorage.setItem(key, '1');
        } catch (error) {
          // storage switched off
        }
      }
    };
    const later = () => setTimeout(open, (Number(popup.dataset.delay) || 0) * 1000);
    if (document.readyState === 'complete') later();
    else window.addEventListener('load', later);
  }
  // A click on the dimmed page around the window closes it.
  popup.addEventListener('click', (event) => {
    if (event.target === popup) popup.close();
  });
})();
</script>)");
}

// Changing the text makes a new notice that returning visitors see again.
QString storageKey(const PopupSettings &s)
{
    // Ten hex digits of the hash make a short key from title and message. Changing only colours,
    // width or delay keeps the key, so visitors who have seen the notice do not get it again.
    const QByteArray digest = QCryptographicHash::hash(
        QString(s.title + u'\n' + s.message).toUtf8(), QCryptographicHash::Sha1);
    return u"vantelle-popup-" + QString::fromLatin1(digest.toHex().left(10));
}

// Written on the opening button as well as on the dialog: they are siblings, and custom properties
// are inherited from ancestors only. The title's text colour is no setting but is derived from its
// background.
QString vars(const PopupSettings &s)
{
    return u"--vt-popup-width: " + QString::number(s.width) + u"px; --vt-popup-color: "
        + cssColor(s.textColor) + u"; --vt-popup-background: " + cssColor(s.background)
        + u"; --vt-popup-title-color: " + cssColor(contrastingText(s.titleBackground))
        + u"; --vt-popup-title-background: " + cssColor(s.titleBackground) + u';';
}

} // namespace

QString popupCode(const PopupSettings &s)
{
    const bool button = s.trigger == PopupTrigger::Button;
    QString markup;
    if (button) {
        // Nothing may come between this button and the dialog, because the script attaches the
        // click to the dialog's previous element.
        markup += u"<button type=\"button\" class=\"vt-popup-open\" style=\"" + vars(s) + u"\">"
            + htmlText(s.buttonText) + u"</button>\n";
    }
    // In a form with method dialog, a button without a type closes the window and sends nothing,
    // so both buttons work without script. The autofocus puts the keyboard on the confirm button
    // rather than on the close button, which comes first. The key is plain letters, digits and
    // hyphens and goes in unescaped, while the user's texts pass through htmlText or htmlLines.
    markup += u"<dialog class=\"vt-popup\" data-trigger=\""
        + (button ? QStringLiteral("button") : QStringLiteral("load")) + u"\" data-delay=\""
        + QString::number(s.delay) + u"\" data-once=\"" + (s.oncePerVisitor ? u'1' : u'0')
        + u"\" data-key=\"" + storageKey(s) + u"\" style=\"" + vars(s) + u"\">\n"
        + u"<form method=\"dialog\">\n" + u"<h2 class=\"vt-popup-title\">" + htmlText(s.title)
        + u"</h2>\n" + u"<button class=\"vt-popup-close\" aria-label=\"關閉\">×</button>\n"
        + u"<p class=\"vt-popup-message\">" + htmlLines(s.message) + u"</p>\n"
        + u"<p class=\"vt-popup-actions\"><button autofocus>確定</button></p>\n"
        + u"</form>\n</dialog>";
    return style() + u'\n' + markup + u'\n' + script() + u'\n';
}

} // namespace vantelle::wizards
