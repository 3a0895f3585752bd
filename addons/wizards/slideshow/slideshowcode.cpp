/*
 * Turns the slideshow settings into an HTML fragment: a fixed style block, markup built from the
 * settings, then a fixed script. Settings reach the fixed parts through the markup alone: size as
 * CSS custom properties, interval and transition as data attributes, arrows and dots by whether
 * their elements are present. In the browser the script picks up the element just before it and
 * changes slides on a timer or a click.
 */
#include "slideshowcode.h"

#include "escape.h"

namespace vantelle::wizards {

namespace {

// Sliding is the base case: the images stand in a row, each as wide as the frame, and the track is
// shifted. With data-transition set to fade they are stacked instead, and only the one marked
// vt-current is opaque.
QString style()
{
    return QStringLiteral(R"(<style>
.vt-slideshow {
  position: relative;
  overflow: hidden;
  width: var(--vt-slideshow-width);
  max-width: 100%;
  height: var(--vt-slideshow-height);
  background: #000;
  font-size: 16px;
}
.vt-slideshow-track {
  display: flex;
  height: 100%;
  transition: transform .6s ease;
}
.vt-slideshow-track img {
  display: block;
  flex: 0 0 100%;
  width: 100%;
  height: 100%;
  object-fit: cover;
}
.vt-slideshow[data-transition="fade"] .vt-slideshow-track {
  position: relative;
  transition: none;
}
.vt-slideshow[data-transition="fade"] .vt-slideshow-track img {
  position: absolute;
  inset: 0;
  opacity: 0;
  transition: opacity .8s ease;
}
.vt-slideshow[data-transition="fade"] .vt-slideshow-track img.vt-current {
  opacity: 1;
}
.vt-slideshow-prev, .vt-slideshow-next {
  position: absolute;
  top: 50%;
  width: 2.4em;
  height: 2.4em;
  margin-top: -1.2em;
  padding: 0;
  border: none;
  border-radius: 50%;
  background: rgba(0, 0, 0, .4);
  cursor: pointer;
}
.vt-slideshow-prev:hover, .vt-slideshow-next:hover,
.vt-slideshow-prev:focus-visible, .vt-slideshow-next:focus-visible {
  background: rgba(0, 0, 0, .7);
}
.vt-slideshow-prev {
  left: .6em;
}
.vt-slideshow-next {
  right: .6em;
}
.vt-slideshow-prev::before, .vt-slideshow-next::before {
  content: "";
  position: absolute;
  top: 50%;
  left: 50%;
  width: .6em;
  height: .6em;
  border: solid #fff;
  border-width: 0 0 3px 3px;
  transform: translate(-30%, -50%) rotate(45deg);
}
.vt-slideshow-next::before {
  transform: translate(-70%, -50%) rotate(-135deg);
}
.vt-slideshow-dots {
  position: absolute;
  left: 0;
  right: 0;
  bottom: .7em;
  display: flex;
  justify-content: center;
  gap: .55em;
}
.vt-slideshow-dots button {
  width: .8em;
  height: .8em;
  padding: 0;
  border: 2px solid #fff;
  border-radius: 50%;
  background: rgba(0, 0, 0, .25);
  cursor: pointer;
}
.vt-slideshow-dots button[aria-current="true"] {
  background: #fff;
}
</style>)");
}

// Dots, arrows and timer all go through go(), which keeps the marks, the position and the timer in
// step. Its modulo wraps both ways: with four slides, index -1 gives 3 and index 4 gives 0. When
// sliding, index 2 shifts the track by -200%. A missing or zero interval counts as 3 seconds, and
// a positive one below 1 is raised to 1. A single slide starts no timer, and with no slides go()
// returns at once.
QString script()
{
    return QStringLiteral(R"(<script>
(() => {
  const show = document.currentScript.previousElementSibling;
  const track = show.querySelector('.vt-slideshow-track');
  const slides = Array.from(track.children);
  const dots = show.querySelector('.vt-slideshow-dots');
  const fade = show.dataset.transition === 'fade';
  const interval = Math.max(Number(show.dataset.interval) || 3, 1) * 1000;
  let current = 0;
  let timer = 0;

  const marks = dots ? slides.map((slide, index) => {
    const dot = document.createElement('button');
    dot.type = 'button';
    dot.setAttribute('aria-label', '第 ' + (index + 1) + ' 張');
    dot.addEventListener('click', () => go(index));
    dots.append(dot);
    return dot;
  }) : [];

  function go(index) {
    if (!slides.length) return;
    current = (index + slides.length) % slides.length;
    slides.forEach((slide, i) => slide.classList.toggle('vt-current', i === current));
    marks.forEach((dot, i) => dot.setAttribute('aria-current', String(i === current)));
    if (!fade) track.style.transform = `translateX(${-100 * current}%)`;
    // A click starts the wait for the next slide afresh.
    clearInterval(timer);
    if (slides.length > 1) timer = setInterval(() => go(current + 1), interval);
  }

  show.querySelector('.vt-slideshow-prev')?.addEventListener('click', () => go(current - 1));
  show.querySelector('.vt-slideshow-next')?.addEventListener('click', () => go(current + 1));
  go(0);
})();
</script>)");
}

} // namespace

QString slideshowCode(const SlideshowSettings &s)
{
    QString markup = u"<div class=\"vt-slideshow\" data-interval=\"" + QString::number(s.interval)
        + u"\" data-transition=\""
        + (s.transition == SlideTransition::Slide ? QStringLiteral("slide")
                                                  : QStringLiteral("fade"))
        + u"\" style=\"--vt-slideshow-width: " + QString::number(s.width)
        + u"px; --vt-slideshow-height: " + QString::number(s.height) + u"px;\">\n"
        + u"<div class=\"vt-slideshow-track\">\n";
    // The name lands in a quoted attribute, where a raw quote mark would end the value early.
    for (const QString &image : s.images)
        markup += u"<img src=\"" + htmlText(image) + u"\" alt=\"\">\n";
    markup += u"</div>\n";
    if (s.showArrows) {
        markup += QStringLiteral(
            "<button type=\"button\" class=\"vt-slideshow-prev\" aria-label=\"上一張\"></button>\n"
            "<button type=\"button\" class=\"vt-slideshow-next\" "
            "aria-label=\"下一張\"></button>\n");
    }
    // Left empty here: the script creates the buttons, one for each image, so the two cannot
    // disagree.
    if (s.showDots)
        markup += QStringLiteral("<div class=\"vt-slideshow-dots\"></div>\n");
    markup += u"</div>";
    // The script must come straight after the markup, since it takes its previous sibling element
    // as the slideshow. That also lets several slideshows on one page each find their own.
    return style() + u'\n' + markup + u'\n' + script() + u'\n';
}

} // namespace vantelle::wizards
