/*
 * Writes a slideshow as one page fragment with its pictures inside it as data: URIs. A picture
 * comes from photoDataUri, which reads a file and tells its type from its bytes, or from
 * samplePhotos, which draws landscapes as SVG. photoShowCode joins a style sheet, one figure per
 * picture and a script; the settings travel as data attributes and CSS variables, so style and
 * script are the same text for any slideshow.
 */
#include "photocode.h"

#include <QFile>
#include <QUrl>

#include "escape.h"

namespace vantelle::wizards {

namespace {

// The characters in the second argument stay readable. The # of a colour is not among them and
// becomes %23; left as it is, it would start the URI's fragment and cut the picture off. The
// encoded result is ASCII, so fromLatin1 loses nothing.
QString svgUri(const QString &svg)
{
    return u"data:image/svg+xml," + QString::fromLatin1(QUrl::toPercentEncoding(svg, " =:/,;()'"));
}

// A landscape: sky, sun, two hills and a lake, in three colours.
QString landscape(const char *sky, const char *sun, const char *far, const char *near)
{
    return QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 400 300'>"
        "<rect width='400' height='300' fill='%1'/><circle cx='300' cy='90' r='38' fill='%2'/>"
        "<path d='M0 210 L90 120 L170 190 L250 110 L400 220 V300 H0Z' fill='%3'/>"
        "<path d='M0 250 Q100 200 200 240 T400 235 V300 H0Z' fill='%4'/></svg>")
        .arg(QLatin1StringView(sky), QLatin1StringView(sun), QLatin1StringView(far),
            QLatin1StringView(near));
}

// min() shrinks the chosen width to the space there is. The fixed aspect ratio with object-fit:
// cover crops pictures to one shape, so the picture area keeps its height from slide to slide. The
// fade runs anew when a slide loses its hidden attribute, because leaving display: none restarts
// the animation.
QString style()
{
    return QStringLiteral(R"(<style>
.vt-ps {
  --vt-ps-fg: #1f2937;
  --vt-ps-bg: #f3f4f6;
  --vt-ps-edge: #4b5563;
  color-scheme: light dark;
  box-sizing: border-box;
  width: min(100%, var(--vt-ps-width));
  padding: .5em;
  border-radius: .5em;
  color: var(--vt-ps-fg);
  background: var(--vt-ps-bg);
  font-family: system-ui, "Microsoft JhengHei", "Noto Sans CJK TC", sans-serif;
}
@media (prefers-color-scheme: dark) {
  .vt-ps { --vt-ps-fg: #f3f4f6; --vt-ps-bg: #1f2937; --vt-ps-edge: #9ca3af; }
}
.vt-ps-slide {
  margin: 0;
  animation: vt-ps-in .6s ease;
}
.vt-ps-slide[hidden] {
  display: none;
}
.vt-ps-slide img {
  display: block;
  width: 100%;
  aspect-ratio: var(--vt-ps-ratio);
  object-fit: cover;
  border-radius: .3em;
  background: var(--vt-ps-edge);
}
.vt-ps-slide figcaption {
  margin-top: .35em;
  text-align: center;
}
@keyframes vt-ps-in {
  from { opacity: 0; }
}
.vt-ps-controls {
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  justify-content: center;
  gap: .4em;
  margin-top: .4em;
}
.vt-ps-controls button {
  min-height: 2.2em;
  padding: .2em .8em;
  border: 1px solid var(--vt-ps-edge);
  border-radius: .3em;
  color: inherit;
  background: transparent;
  font: inherit;
  cursor: pointer;
}
.vt-ps-controls button:focus-visible {
  outline: 3px solid currentColor;
  outline-offset: 2px;
}
.vt-ps-count {
  min-width: 4em;
  text-align: center;
  font-variant-numeric: tabular-nums;
}
@media (prefers-reduced-motion: reduce) {
  .vt-ps-slide {
    animation: none;
  }
}
</style>)");
}

// Turning is a chain of single timeouts: schedule() clears the pending one and starts another if
// playing and not held, so a step button gives the new picture a full delay. held is a passing
// stop that leaves playing as it is. show() wraps at both ends: of three slides, -1 gives (-1 + 3)
// % 3 = 2 and 3 gives 0. The closing setPlaying(playing) brings button and counter in line with
// the start state.
QString script()
{
    return QStringLiteral(R"(<script>
(function () {
  var root = document.currentScript.previousElementSibling;
  var slides = root.querySelectorAll('.vt-ps-slide');
  var pause = root.querySelector('.vt-ps-pause');
  var count = root.querySelector('.vt-ps-count');
  var delay = Math.max(Number(root.dataset.interval) || 5, 2) * 1000;
  var calm = matchMedia('(prefers-reduced-motion: reduce)');
  var current = 0;
  var timer = 0;
  var held = false;
  // Reduced motion: no turning on its own until the visitor asks for it.
  var playing = root.dataset.auto === '1' && !calm.matches && slides.length > 1;
  function show(i) {
    current = (i + slides.length) % slides.length;
    slides.forEach(function (s, n) { s.hidden = n !== current; });
    count.textContent = (current + 1) + ' / ' + slides.length;
  }
  function schedule() {
    clearTimeout(timer);
    if (playing && !held) timer = setTimeout(function () { show(current + 1); schedule(); }, delay);
  }
  function setPlaying(on) {
    playing = on;
    pause.textContent = on ? '暫停' : '播放';
    pause.setAttribute('aria-pressed', String(!on));
    // A turning slideshow does not announce every picture; a stepped one does.
    count.setAttribute('aria-live', on ? 'off' : 'polite');
    schedule();
  }
  root.querySelector('.vt-ps-prev').addEventListener('click', function () { show(current - 1); schedule(); });
  root.querySelector('.vt-ps-next').addEventListener('click', function () { show(current + 1); schedule(); });
  pause.addEventListener('click', function () { setPlaying(!playing); });
  // Holds still while the pointer or the keyboard is on it.
  root.addEventListener('mouseenter', function () { held = true; schedule(); });
  root.addEventListener('mouseleave', function () { held = false; schedule(); });
  root.addEventListener('focusin', function () { held = true; schedule(); });
  root.addEventListener('focusout', function (e) {
    if (!root.contains(e.relatedTarget)) { held = false; schedule(); }
  });
  calm.addEventListener('change', function () { if (calm.matches) setPlaying(false); });
  pause.hidden = slides.length < 2;
  show(0);
  setPlaying(playing);
})();
</script>)");
}

} // namespace

QList<Photo> samplePhotos()
{
    // The last value is the size of the SVG itself, not of the longer encoded URI, to match the
    // file size photoDataUri reports.
    const auto sample
        = [](const QString &name, const QString &svg, const QString &alt, const QString &caption) {
              const QString uri = svgUri(svg);
              return Photo { name, uri, alt, caption, svg.toUtf8().size() };
          };
    return {
        sample(QStringLiteral("範例：清晨"), landscape("#fde7c8", "#f59e0b", "#7c9a6d", "#3f6e8c"),
            QStringLiteral("清晨的山與湖，太陽剛升起"), QStringLiteral("清晨的湖邊")),
        sample(QStringLiteral("範例：午後"), landscape("#bfe0f5", "#fff3b0", "#5f8f5a", "#2b6a99"),
            QStringLiteral("晴朗午後的綠色山丘與藍色湖水"), QStringLiteral("晴朗的午後")),
        sample(QStringLiteral("範例：夜晚"), landscape("#1e2a4a", "#e5e7eb", "#334155", "#0f3b57"),
            QStringLiteral("月光下的深色山影與湖面"), QStringLiteral("月下的山影")),
    };
}

// bytes and error must not be null. error is written on failure alone, where the result is empty;
// bytes is set once the file is read, so also when its type is then refused.
QString photoDataUri(const QString &path, qint64 *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("無法讀取檔案");
        return {};
    }
    const QByteArray data = file.readAll();
    file.close();
    *bytes = data.size();
    // The content decides, not the file name; read from the bytes, so that a format the
    // installed Qt cannot draw (WebP, SVG) still goes in.
    QString mime;
    // WebP is a RIFF container: four letters, four bytes of length, then WEBP at offset 8, which
    // sets it apart from other RIFF files. SVG has no signature, so its tag is looked for in the
    // first 1024 bytes, leaving room for an XML declaration or a comment before it.
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        mime = QStringLiteral("image/png");
    else if (data.startsWith("\xff\xd8\xff"))
        mime = QStringLiteral("image/jpeg");
    else if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        mime = QStringLiteral("image/gif");
    else if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        mime = QStringLiteral("image/webp");
    else if (data.left(1024).contains("<svg"))
        mime = QStringLiteral("image/svg+xml");
    if (mime.isEmpty()) {
        *error = QStringLiteral("不是 PNG、JPEG、GIF、WebP 或 SVG 圖片");
        return {};
    }
    return u"data:" + mime + u";base64," + QString::fromLatin1(data.toBase64());
}

QString photoShowCode(const PhotoShowSettings &s)
{
    // With no photos the samples stand in, so there is at least one slide, which the script's
    // modulo relies on.
    const QList<Photo> photos = s.photos.isEmpty() ? samplePhotos() : s.photos;
    // Keeps the index inside photoRatios, whatever its length: -1 gives the first entry, a number
    // past the end the last.
    const int ratio = qBound(0, s.ratio, static_cast<int>(std::size(photoRatios)) - 1);
    QString markup
        = u"<section class=\"vt-ps\" aria-roledescription=\"輪播\" aria-label=\"相片輪播\" "
          u"data-interval=\""
        + QString::number(qBound(2, s.interval, 60)) + u"\" data-auto=\""
        + (s.autoplay ? u'1' : u'0') + u"\" style=\"--vt-ps-width: "
        + QString::number(qBound(160, s.width, 1600)) + u"px; --vt-ps-ratio: "
        + QLatin1StringView(photoRatios[ratio].css) + u";\">\n";
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const Photo &p = photos[i];
        // Slides after the first start hidden, so without scripts the first picture still shows.
        // The URI needs escaping too: svgUri leaves apostrophes in, which go out as references and
        // are read back by the browser.
        markup += u"<figure class=\"vt-ps-slide\""
            + QString(i ? QStringLiteral(" hidden") : QString()) + u"><img src=\""
            + htmlText(p.dataUri) + u"\" alt=\"" + htmlText(p.alt) + u"\">";
        if (!p.caption.trimmed().isEmpty())
            markup += u"<figcaption>" + htmlText(p.caption) + u"</figcaption>";
        markup += QStringLiteral("</figure>\n");
    }
    // The counter is empty here; show(0) fills it when the script runs.
    markup += QStringLiteral(
        "<div class=\"vt-ps-controls\"><button type=\"button\" class=\"vt-ps-prev\">上一張</button>"
        "<button type=\"button\" class=\"vt-ps-pause\" aria-pressed=\"false\">暫停</button>"
        "<span class=\"vt-ps-count\" aria-live=\"off\"></span>"
        "<button type=\"button\" class=\"vt-ps-next\">下一張</button></div>\n</section>");
    // No element may come between the section and the script, which looks up its previous element
    // sibling.
    return style() + u'\n' + markup + u'\n' + script() + u'\n';
}

} // namespace vantelle::wizards
