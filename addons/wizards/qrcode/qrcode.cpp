/*
 * Builds the page fragment that shows an address as a QR code. The address is encoded into a
 * symbol, the symbol becomes one SVG path, and markup with optional caption, address and copy
 * button is put around it. The drawing is measured in modules, with the quiet zone added in both
 * the path and the viewBox. The script must directly follow the markup, since it looks for its
 * root in the element before it.
 */
#include "qrcode.h"

#include "escape.h"
#include "scriptescape.h"

namespace vantelle::wizards {

namespace {

// Light margin in modules on each side, the width the QR standard asks for. Both the path offset
// and the viewBox size use it, so the symbol stays centred.
constexpr int quietZone = 4;

QString style()
{
    return QStringLiteral(R"(<style>
.vt-qrw {
  color-scheme: light;
  box-sizing: border-box;
  display: inline-flex;
  flex-direction: column;
  align-items: center;
  gap: .4em;
  max-width: 100%;
  margin: 0;
  padding: .6em;
  border-radius: .5em;
  color: var(--vt-qrw-dark);
  background: var(--vt-qrw-light);
  font-family: system-ui, "Microsoft JhengHei", "Noto Sans CJK TC", sans-serif;
  text-align: center;
}
.vt-qrw-figure {
  display: flex;
  flex-direction: column;
  align-items: center;
  gap: .4em;
  max-width: 100%;
  margin: 0;
}
.vt-qrw-code {
  display: block;
  max-width: 100%;
  height: auto;
  fill: var(--vt-qrw-dark);
  background: var(--vt-qrw-light);
}
.vt-qrw-caption {
  max-width: 100%;
  overflow-wrap: anywhere;
}
.vt-qrw-address {
  display: block;
  font-size: .85em;
}
.vt-qrw-copy {
  padding: .3em .9em;
  border: 2px solid var(--vt-qrw-dark);
  border-radius: .4em;
  color: var(--vt-qrw-dark);
  background: var(--vt-qrw-light);
  font: inherit;
  cursor: pointer;
}
.vt-qrw-copy:focus-visible {
  outline: 3px solid var(--vt-qrw-dark);
  outline-offset: 2px;
}
.vt-qrw-status {
  min-height: 1.2em;
  font-size: .85em;
}
</style>)");
}

QString script(const QrSettings &s)
{
    // The address goes in as a JavaScript literal made by jsString; the rest of the script is
    // fixed. It ends early when the markup has no copy button. Browsers offer navigator.clipboard
    // only in secure contexts, so on a plain http page the address is shown for copying by hand.
    // Messages are set with textContent, so the address is not read as HTML.
    return u"<script>\n(function () {\n  var root = "
           u"document.currentScript.previousElementSibling;\n"
           u"  var address = "
        + jsString(s.address) + u";\n"
        + QStringLiteral(R"(  var button = root.querySelector('.vt-qrw-copy');
  var status = root.querySelector('.vt-qrw-status');
  if (!button) return;
  button.addEventListener('click', function () {
    var say = function (text) { status.textContent = text; };
    if (!navigator.clipboard) {
      say('請手動複製：' + address);
      return;
    }
    navigator.clipboard.writeText(address).then(function () { say('已複製網址'); },
      function () { say('無法複製，請手動複製：' + address); });
  });
})();
</script>)");
}

} // namespace

qr::Symbol qrSymbol(const QString &address)
{
    // The view passed to the encoder points into this array, so it needs a name and must live
    // until encode returns.
    const QByteArray bytes = address.toUtf8();
    return qr::encode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString qrPath(const qr::Symbol &symbol)
{
    QString path;
    for (int y = 0; y < symbol.size; ++y) {
        // The header has no step: a light module advances by one, a dark run by its whole length.
        for (int x = 0; x < symbol.size;) {
            if (!symbol.dark(x, y)) {
                ++x;
                continue;
            }
            int run = 1;
            while (x + run < symbol.size && symbol.dark(x + run, y))
                ++run;
            // Draws the run as a rectangle one module high. The top edge of the upper left finder,
            // 7 dark modules from 0, 0, becomes M4 4h7v1h-7z. Whole runs keep the path short and
            // avoid seams between neighbouring modules.
            path += u'M' + QString::number(x + quietZone) + u' ' + QString::number(y + quietZone)
                + u'h' + QString::number(run) + u"v1h-" + QString::number(run) + u'z';
            x += run;
        }
    }
    return path;
}

QString qrCode(const QrSettings &s)
{
    const qr::Symbol symbol = qrSymbol(s.address);
    QString markup = u"<div class=\"vt-qrw\" style=\"--vt-qrw-dark: " + cssColor(s.dark)
        + u"; --vt-qrw-light: " + cssColor(s.light, Qt::white)
        + u";\">\n<figure class=\"vt-qrw-figure\">\n";
    if (symbol.valid()) {
        // A version 1 symbol has 21 modules, so the side is 21 + 8 = 29; at 6 pixels per module
        // the picture is 174 pixels wide. The module size is held between 1 and 20.
        const int side = symbol.size + 2 * quietZone;
        const QString pixels = QString::number(side * qBound(1, s.moduleSize, 20));
        markup += u"<svg class=\"vt-qrw-code\" viewBox=\"0 0 " + QString::number(side) + u' '
            + QString::number(side) + u"\" width=\"" + pixels + u"\" height=\"" + pixels
            + u"\" shape-rendering=\"crispEdges\" role=\"img\" aria-label=\"QR 碼："
            + htmlText(s.address) + u"\"><path d=\"" + qrPath(symbol) + u"\"/></svg>\n";
    } else {
        // The encoder returns an empty symbol when the address fits no version; the limit counts
        // UTF-8 bytes, not characters.
        markup += QStringLiteral("<p>網址太長，無法產生 QR 碼。</p>\n");
    }
    // A caption of blanks alone counts as none, but the element is still needed when the address
    // is to be shown.
    if (!s.caption.trimmed().isEmpty() || s.showAddress) {
        markup += QStringLiteral("<figcaption class=\"vt-qrw-caption\">");
        markup += htmlText(s.caption);
        if (s.showAddress)
            markup += u"<span class=\"vt-qrw-address\">" + htmlText(s.address) + u"</span>";
        markup += QStringLiteral("</figcaption>\n");
    }
    markup += QStringLiteral("</figure>\n");
    // The empty status element is there from the start, because screen readers announce changes to
    // a live region that already exists.
    if (s.copyButton)
        markup += QStringLiteral("<button type=\"button\" class=\"vt-qrw-copy\">複製網址</button>\n"
                                 "<span class=\"vt-qrw-status\" aria-live=\"polite\"></span>\n");
    markup += QStringLiteral("</div>");
    return style() + u'\n' + markup + u'\n' + script(s) + u'\n';
}

} // namespace vantelle::wizards
