/*
 * Turns banner settings into a piece of HTML that brings its own style and script. Both of those
 * are fixed text; the settings travel only in the markup between them, as data attributes for the
 * script and CSS variables for the style. The script's names are local to one function, so several
 * banners can share a page.
 */
#include "bannercode.h"

#include "escape.h"

namespace vantelle::wizards {

namespace {

// These words are matched literally by the style's attribute selectors and by the script, so all
// three must change together. Left is also the answer for a value outside the enum.
QString directionName(BannerDirection direction)
{
    switch (direction) {
    case BannerDirection::Right:
        return QStringLiteral("right");
    case BannerDirection::Up:
        return QStringLiteral("up");
    case BannerDirection::Down:
        return QStringLiteral("down");
    case BannerDirection::Left:
        break;
    }
    return QStringLiteral("left");
}

// Sideways text stays on one line, so its measured width is its full length; up and down, it is
// held to the banner's width and wraps.
QString style()
{
    return QStringLiteral(R"(<style>
.vt-banner {
  position: relative;
  overflow: hidden;
  box-sizing: border-box;
  width: 100%;
  height: 2.2em;
  line-height: 2.2em;
  color: var(--vt-banner-color);
  background: var(--vt-banner-background);
  font-size: var(--vt-banner-size);
}
.vt-banner-text {
  position: absolute;
  top: 0;
  left: 0;
  padding: 0 .5em;
  white-space: nowrap;
  will-change: transform;
}
.vt-banner-pause {
  margin: .3em 0;
  padding: .2em .8em;
  font: inherit;
  font-size: .85em;
  cursor: pointer;
}
.vt-banner[data-direction="up"], .vt-banner[data-direction="down"] {
  height: 6em;
  line-height: 1.5;
}
.vt-banner[data-direction="up"] .vt-banner-text, .vt-banner[data-direction="down"] .vt-banner-text {
  right: 0;
  white-space: normal;
  text-align: center;
}
</style>)");
}

// Nothing calls start() directly: the ResizeObserver reports once after observe(), which sets the
// text going, and again whenever banner or text changes size. Hovering and the button keep
// separate flags, and the motion plays only while neither is set, so leaving the banner does not
// undo a press of the button.
QString script()
{
    // Example for left: room 600, text 200 and speed 80 run from 600 to -200 in 800 / 80 * 1000 =
    // 10000 ms. The first progress is -600 / -800 = 0.75, where the offset is 0 and the text is in
    // view. After a resize the old progress is applied to the new distance. The `|| 0` catches 0 /
    // 0 when nothing has a size yet.
    return QStringLiteral(R"(<script>
(() => {
  const banner = document.currentScript.previousElementSibling;
  const text = banner.firstElementChild;
  const direction = banner.dataset.direction;
  const speed = Math.max(Number(banner.dataset.speed) || 80, 1);
  const horizontal = direction === 'left' || direction === 'right';
  const ahead = direction === 'left' || direction === 'up';
  let motion = null;
  let hovering = false;
  let paused = false;
  const calm = matchMedia('(prefers-reduced-motion: reduce)');
  // Moving text needs a way to stop it (WCAG 2.2.2): a button right after the banner.
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.className = 'vt-banner-pause';
  toggle.setAttribute('aria-pressed', 'false');
  toggle.textContent = '暫停';
  banner.after(toggle);
  toggle.addEventListener('click', () => {
    paused = !paused;
    toggle.setAttribute('aria-pressed', String(paused));
    toggle.textContent = paused ? '繼續' : '暫停';
    if (paused) motion?.pause(); else if (!hovering) motion?.play();
  });

  function start() {
    // Reduced motion: the text stands still where it starts, and nothing needs pausing.
    toggle.hidden = calm.matches;
    if (calm.matches) {
      motion?.cancel();
      motion = null;
      return;
    }
    const room = horizontal ? banner.clientWidth : banner.clientHeight;
    const size = horizontal ? text.offsetWidth : text.offsetHeight;
    const axis = horizontal ? 'X' : 'Y';
    const from = ahead ? room : -size;
    const to = ahead ? -size : room;
    // The first run starts with the text in view; later runs keep their place.
    const progress = motion ? motion.effect.getComputedTiming().progress || 0 : -from / (to - from) || 0;
    if (motion) motion.cancel();
    motion = text.animate(
      [{ transform: `translate${axis}(${from}px)` }, { transform: `translate${axis}(${to}px)` }],
      { duration: Math.max(room + size, 1) / speed * 1000, iterations: Infinity });
    motion.currentTime = progress * motion.effect.getTiming().duration;
    if (hovering || paused) motion.pause();
  }

  if (banner.dataset.pause === '1') {
    banner.addEventListener('mouseenter', () => { hovering = true; motion?.pause(); });
    banner.addEventListener('mouseleave', () => { hovering = false; if (!paused) motion?.play(); });
  }
  const resized = new ResizeObserver(start);
  resized.observe(banner);
  resized.observe(text);
  calm.addEventListener('change', start);
})();
</script>)");
}

} // namespace

QString bannerCode(const BannerSettings &settings)
{
    // The span has to stay the first element in the div, because the script takes the div's first
    // child element as the moving text.
    const QString markup = u"<div class=\"vt-banner\" data-direction=\""
        + directionName(settings.direction) + u"\" data-speed=\"" + QString::number(settings.speed)
        + u"\" data-pause=\"" + (settings.pauseOnHover ? u'1' : u'0')
        + u"\" style=\"--vt-banner-color: " + cssColor(settings.textColor)
        + u"; --vt-banner-background: " + cssColor(settings.background) + u"; --vt-banner-size: "
        + QString::number(settings.fontSize) + u"px;\"><span class=\"vt-banner-text\">"
        + htmlText(settings.text) + u"</span></div>";
    // The script looks for the banner in the element right before it, so no other element may come
    // between them; the line break is only text and does not count.
    return style() + u'\n' + markup + u'\n' + script() + u'\n';
}

} // namespace vantelle::wizards
