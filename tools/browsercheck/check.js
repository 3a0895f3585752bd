'use strict';
// Opens each listed page fragment (an effect's code file or a wizard's default output, Big5)
// in headless Chromium the way a web author uses it, and checks the rules of data/README.md.
//
//   node check.js --modules DIR --out DIR --images DIR [--jobs N] [--chromium PATH] LIST
//
// LIST has one "id<TAB>path" line per fragment. Every fragment is loaded five times, each in
// its own browser context, in a small UTF-8 host page served from a fake origin:
//   desktop   1024x768: script errors, requests, axe-core WCAG 2.1 A/AA, a pointer walk,
//             screenshot id.png
//   bootstrap the same page with fixture/bootstrap-like.css: every element visible on the
//             plain page stays visible
//   dark      a dark host page (color-scheme: dark, light text on a dark body): axe colour contrast
//   phone     390x844 touch emulation with prefers-reduced-motion: reduce: no horizontal
//             overflow, no running infinite animation, no animation-frame loop, id.phone.png
//   twice     the fragment pasted twice: no duplicate ids; when one copy updates on its own
//             or answers an interaction, the other does too
// Prints one line per page (FAIL lines list every problem) and a summary; exit status 1
// when any page fails.
const fs = require('fs');
const os = require('os');
const path = require('path');
const interactions = require('./interactions.js');

function parseArgs(argv) {
  const args = { jobs: Math.min(6, Math.max(2, os.cpus().length * 2)), chromium: '' };
  const rest = [];
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--modules' || a === '--out' || a === '--images' || a === '--jobs' || a === '--chromium')
      args[a.slice(2)] = argv[++i];
    else
      rest.push(a);
  }
  if (rest.length !== 1 || !args.modules || !args.out || !args.images) {
    console.error('usage: node check.js --modules DIR --out DIR --images DIR [--jobs N] [--chromium PATH] LIST');
    process.exit(2);
  }
  args.list = rest[0];
  for (const k of ['modules', 'out', 'images']) args[k] = path.resolve(args[k]);
  args.jobs = Math.max(1, parseInt(args.jobs, 10) || 1);
  return args;
}

const args = parseArgs(process.argv.slice(2));
const puppeteer = require(path.join(args.modules, 'node_modules', 'puppeteer-core'));
const axeSource = fs.readFileSync(path.join(args.modules, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const bootstrapCss = fs.readFileSync(path.join(__dirname, 'fixture', 'bootstrap-like.css'));

const ORIGIN = 'http://effect.test/';
const DESKTOP = { width: 1024, height: 768 };
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const PHONE_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/130.0.0.0 Mobile Safari/537.36';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  const candidates = [args.chromium, process.env.VANTELLE_CHROMIUM].filter(Boolean);
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      candidates.push(path.join(dir, name));
  for (const c of candidates) {
    try { fs.accessSync(c, fs.constants.X_OK); return c; } catch (e) { /* next */ }
  }
  return '';
}

function escapeHtml(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;');
}

// The host page an author pastes into: UTF-8, its own language and title, nothing else.
function hostPage(id, fragment, options) {
  const copies = options.twice ? 2 : 1;
  let body = '';
  for (let i = 1; i <= copies; i++)
    body += `<div data-bc-copy="${i}">\n${fragment}\n</div>\n`;
  return '<!DOCTYPE html>\n<html lang="zh-Hant">\n<head>\n<meta charset="utf-8">\n' +
    '<meta name="viewport" content="width=device-width, initial-scale=1">\n' +
    `<title>${escapeHtml(id)}</title>\n` +
    (options.bootstrap ? '<link rel="stylesheet" href="bootstrap-like.css">\n' : '') +
    (options.dark ? '<style>:root { color-scheme: dark; } body { background: #121417; color: #e8eaed; }</style>\n' : '') +
    '</head>\n<body>\n' + body + '</body>\n</html>\n';
}

const contentTypes = { '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.gif': 'image/gif',
  '.svg': 'image/svg+xml', '.webp': 'image/webp', '.css': 'text/css', '.js': 'text/javascript' };

// Serves the host page and the images folder; any other request is a problem.
async function serve(page, html, problems) {
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url.startsWith('data:') || url.startsWith('blob:')) { request.continue(); return; }
    if (url === ORIGIN + 'page.htm') {
      request.respond({ status: 200, contentType: 'text/html; charset=utf-8', body: html });
      return;
    }
    if (url === ORIGIN + 'favicon.ico') { request.respond({ status: 204, body: '' }); return; }
    if (url === ORIGIN + 'bootstrap-like.css') {
      request.respond({ status: 200, contentType: 'text/css', body: bootstrapCss });
      return;
    }
    if (url.startsWith(ORIGIN)) {
      const name = decodeURIComponent(url.slice(ORIGIN.length).split(/[?#]/)[0]);
      const file = path.join(args.images, name);
      if (!name.includes('..') && fs.existsSync(file) && fs.statSync(file).isFile()) {
        request.respond({ status: 200, contentType: contentTypes[path.extname(name).toLowerCase()] ||
          'application/octet-stream', body: fs.readFileSync(file) });
        return;
      }
      problems.add('missing file: ' + name);
    } else {
      problems.add('network request: ' + url.slice(0, 120));
    }
    request.abort();
  });
}

// Counts requestAnimationFrame calls, so that a loop that keeps asking for frames shows.
function countFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__bcFrames = 0;
  window.requestAnimationFrame = function (cb) { window.__bcFrames++; return raf(cb); };
}

async function open(context, html, problems, label, setup) {
  const page = await context.newPage();
  const note = (kind, text) => problems.add(`${label}: ${kind}: ${String(text).replace(/\s+/g, ' ').slice(0, 200)}`);
  page.on('pageerror', (e) => note('script error', e.message));
  page.on('console', (m) => { if (m.type() === 'error') note('console error', m.text()); });
  page.on('dialog', (d) => { note('dialog', d.type() + ' ' + d.message()); d.dismiss().catch(() => {}); });
  await page.evaluateOnNewDocument(countFrames);
  if (setup) await setup(page);
  await serve(page, html, problems);
  await page.goto(ORIGIN + 'page.htm', { waitUntil: 'load', timeout: 20000 });
  return page;
}

// Which elements of the fragment can be seen; tags and classes name them in reports.
function visibility() {
  const skip = { SCRIPT: 1, STYLE: 1, TEMPLATE: 1, BR: 1, WBR: 1, SOURCE: 1, TRACK: 1, OPTION: 1 };
  const animated = new Set(document.getAnimations().filter((a) => (a.playState === 'running' || a.playState === 'paused') && a.effect)
    .map((a) => a.effect.target));
  return Array.from(document.body.querySelectorAll('[data-bc-copy] *')).filter((e) => !skip[e.tagName]).map((e) => {
    const r = e.getBoundingClientRect();
    // An element in the middle of an animation or transition (a blinking caret) proves nothing.
    let moving = false;
    for (let a = e; a && !moving; a = a.parentElement) moving = animated.has(a);
    // Shown: not hidden by CSS and with a size; hidden: hidden by CSS (display, visibility,
    // opacity), not merely empty for a moment (a typewriter's text between two words).
    const styled = e.checkVisibility({ opacityProperty: true, visibilityProperty: true });
    const seen = moving ? null : styled && r.width > 0 && r.height > 0 ? true : styled ? null : false;
    const name = e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
      (typeof e.className === 'string' && e.className.trim() ? '.' + e.className.trim().split(/\s+/).join('.') : '');
    return [name, seen];
  });
}

// What is visible soon after load, a little later (late notices), and after the copy's
// interaction (dialogs, menus, panels that open).
async function visibilitySamples(page, id, beforeAct) {
  const samples = [];
  await sleep(300);
  samples.push(await page.evaluate(visibility));
  await sleep(1200);
  samples.push(await page.evaluate(visibility));
  if (beforeAct) await beforeAct();
  const plan = interactions[id] || {};
  if (!plan.skip) {
    await act(page, 1, plan);
    await sleep(plan.wait || 500);
    samples.push(await page.evaluate(visibility));
    await page.keyboard.press('Escape');
    await page.evaluate(() => document.querySelectorAll('dialog[open]').forEach((d) => d.close()));
  }
  return samples;
}

// Contrast is judged on the settled page, not halfway through a fade.
function settle(page) {
  return page.evaluate(() => Promise.race([
    Promise.all(document.getAnimations().filter((a) => a.effect && a.effect.getComputedTiming().iterations !== Infinity)
      .map((a) => a.finished.catch(() => {}))),
    new Promise((r) => setTimeout(r, 1500))]));
}

async function desktopLoad(context, id, html, problems, result) {
  const page = await open(context, html, problems, 'desktop', (p) => p.setViewport(DESKTOP));
  // The screenshot shows the effect as a visitor first sees it, before any interaction.
  result.visible = await visibilitySamples(page, id, () => page.screenshot({ path: path.join(args.out, id + '.png') }));
  // A pointer walk over the page and a click on empty page area run the pointer handlers.
  for (let step = 0; step < 40; step++) {
    const x = Math.round(DESKTOP.width / 2 + DESKTOP.width * 0.3 * Math.sin(step / 6));
    const y = Math.round(DESKTOP.height / 2 + DESKTOP.height * 0.3 * Math.sin(step / 4));
    await page.mouse.move(x, y);
    await sleep(15);
  }
  const empty = await page.evaluate(() => {
    const spots = [[0.98, 0.98], [0.02, 0.98], [0.98, 0.5]];
    for (const [sx, sy] of spots) {
      const x = Math.round(innerWidth * sx), y = Math.round(innerHeight * sy);
      const t = document.elementFromPoint(x, y);
      if (t === document.body || t === document.documentElement) return [x, y];
    }
    return null;
  });
  if (empty) await page.mouse.click(empty[0], empty[1]);
  await page.mouse.move(1, 1);
  await sleep(700);
  await settle(page);
  await page.addScriptTag({ content: axeSource });
  const findings = await page.evaluate(async () => {
    const r = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      resultTypes: ['violations'],
    });
    return r.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id} (${v.impact}) at ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}` +
        (v.nodes.length > 3 ? ` and ${v.nodes.length - 3} more` : ''));
  });
  for (const f of findings) problems.add('axe: ' + f);
  await page.close();
}

async function bootstrapLoad(context, id, html, problems, result) {
  const page = await open(context, html, problems, 'bootstrap', (p) => p.setViewport(DESKTOP));
  const samples = await visibilitySamples(page, id);
  const hidden = [];
  (result.visible || []).forEach((plain, k) => {
    const framed = samples[k] || [];
    for (let i = 0; i < Math.min(plain.length, framed.length); i++)
      if (plain[i][1] === true && framed[i][1] === false && plain[i][0] === framed[i][0] && !hidden.includes(plain[i][0]))
        hidden.push(plain[i][0]);
  });
  if (hidden.length)
    problems.add(`bootstrap: Bootstrap-like CSS hides ${hidden.slice(0, 4).join(', ')}` +
      (hidden.length > 4 ? ` and ${hidden.length - 4} more` : ''));
  await page.close();
}

// A dark host page: the effect's text must stay readable (its own colours, or ones that follow the theme).
async function darkLoad(context, html, problems) {
  const page = await open(context, html, problems, 'dark', (p) => p.setViewport(DESKTOP));
  await sleep(800);
  await settle(page);
  await page.addScriptTag({ content: axeSource });
  const findings = await page.evaluate(async () => {
    const r = await window.axe.run(document, { runOnly: { type: 'rule', values: ['color-contrast'] }, resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}` +
      (v.nodes.length > 3 ? ` and ${v.nodes.length - 3} more` : ''));
  });
  for (const f of findings) problems.add('dark: text unreadable on a dark page at ' + f);
  await page.close();
}

async function phoneLoad(context, id, html, problems) {
  const page = await open(context, html, problems, 'phone', async (p) => {
    await p.emulate({ viewport: PHONE, userAgent: PHONE_UA });
    await p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  });
  await sleep(1200);
  const overflow = await page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const extra = document.documentElement.scrollWidth - width;
    if (extra <= 1) return null;
    const wide = Array.from(document.body.querySelectorAll('*')).filter((e) => {
      const r = e.getBoundingClientRect();
      return r.right > width + 1 && getComputedStyle(e).position !== 'fixed';
    }).slice(-3).map((e) => e.tagName.toLowerCase() + (typeof e.className === 'string' && e.className ? '.' +
      e.className.trim().split(/\s+/).join('.') : ''));
    return `${extra} px wider than the 390 px screen (${wide.join(', ')})`;
  });
  if (overflow) problems.add('phone: horizontal overflow: ' + overflow);
  const frames0 = await page.evaluate(() => window.__bcFrames);
  await sleep(1000);
  const motion = await page.evaluate((frames0) => {
    const running = document.getAnimations().filter((a) => a.playState === 'running' &&
      a.effect && a.effect.getComputedTiming().iterations === Infinity).map((a) => {
      const t = a.effect.target;
      const name = a.animationName || a.id || 'script animation';
      return name + ' on ' + (t ? t.tagName.toLowerCase() + (typeof t.className === 'string' && t.className ? '.' +
        t.className.trim().split(/\s+/)[0] : '') : '?');
    });
    return { running: Array.from(new Set(running)), frames: window.__bcFrames - frames0 };
  }, frames0);
  if (motion.running.length)
    problems.add('phone: infinite animation runs under reduced motion: ' + motion.running.slice(0, 4).join(', '));
  if (motion.frames > 10)
    problems.add(`phone: animation-frame loop runs under reduced motion (${motion.frames} frames a second)`);
  await page.screenshot({ path: path.join(args.out, id + '.phone.png') });
  await page.close();
}

// A copy's state as far as a script can change it.
function copyState(n) {
  const root = document.querySelector(`[data-bc-copy="${n}"]`);
  let s = root.innerHTML;
  root.querySelectorAll('*').forEach((e) => {
    if ('value' in e && typeof e.value === 'string') s += '|v' + e.value;
    if (e.checked) s += '|c';
    if (e.scrollLeft || e.scrollTop) s += `|s${e.scrollLeft},${e.scrollTop}`;
    if (e.tagName === 'CANVAS') {
      try {
        const d = e.toDataURL();
        let h = 0;
        for (let i = 0; i < d.length; i += 7) h = (h * 31 + d.charCodeAt(i)) | 0;
        s += '|k' + h;
      } catch (err) { /* tainted */ }
    }
    if (e.matches(':popover-open')) s += '|p';
    if (e.matches(':modal')) s += '|m';
  });
  return s;
}

// The first control of a copy, marked so that the runner can find it.
function markControl(n, selector) {
  const root = document.querySelector(`[data-bc-copy="${n}"]`);
  const generic = 'button:not([disabled]), summary, input:not([type=hidden]):not([disabled]), select, textarea, ' +
    'a[href^="#"], [role=button], [role=tab], [role=slider], [tabindex="0"], canvas, [onclick]';
  const all = Array.from(root.querySelectorAll(selector || generic));
  const seen = all.find((e) => e.checkVisibility({ opacityProperty: true, visibilityProperty: true }) &&
    e.getBoundingClientRect().width > 0);
  const target = seen || (selector ? all[0] : null);
  document.querySelectorAll('[data-bc-target]').forEach((e) => e.removeAttribute('data-bc-target'));
  if (!target) return null;
  target.setAttribute('data-bc-target', '');
  const tag = target.tagName.toLowerCase();
  const type = (target.getAttribute('type') || '').toLowerCase();
  let kind = 'click';
  if (tag === 'textarea' || (tag === 'input' && !/^(button|submit|reset|checkbox|radio|range|color|file|image)$/.test(type)))
    kind = 'type';
  else if (tag === 'input' && type === 'range' || target.getAttribute('role') === 'slider') kind = 'keys';
  else if (tag === 'select') kind = 'select';
  return { kind, name: tag + (type ? `[type=${type}]` : '') + (target.className && typeof target.className === 'string' ?
    '.' + target.className.trim().split(/\s+/)[0] : '') };
}

async function act(page, copy, plan) {
  const info = await page.evaluate(markControl, copy, plan.selector || null);
  if (!info) {
    // Nothing to press: hover over the copy and click its middle.
    const box = await page.evaluate((n) => {
      const root = document.querySelector(`[data-bc-copy="${n}"]`);
      root.scrollIntoView({ block: 'center', behavior: 'instant' });
      const r = root.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    }, copy);
    for (let i = 0; i <= 8; i++)
      await page.mouse.move(box.x + box.w * (0.2 + 0.075 * i), box.y + Math.min(box.h, 600) * 0.5);
    return 'hover';
  }
  const handle = await page.$('[data-bc-target]');
  await handle.evaluate((e) => e.scrollIntoView({ block: 'center', behavior: 'instant' }));
  const kind = plan.kind || info.kind;
  if (kind === 'type') {
    await handle.focus();
    await page.keyboard.type(plan.text || '12a');
  } else if (kind === 'keys') {
    await handle.focus();
    for (const key of plan.keys || ['ArrowRight', 'ArrowRight'])
      await page.keyboard.press(key);
  } else if (kind === 'select') {
    await handle.evaluate((e) => {
      e.selectedIndex = (e.selectedIndex + 1) % e.options.length;
      e.dispatchEvent(new Event('input', { bubbles: true }));
      e.dispatchEvent(new Event('change', { bubbles: true }));
    });
  } else {
    const times = plan.clicks || 1;
    for (let i = 0; i < times; i++) {
      if (plan.script) await handle.evaluate((e) => e.click());
      else await handle.click().catch(() => handle.evaluate((e) => e.click()));
      await sleep(60);
    }
  }
  await handle.dispose();
  return info.name + ' ' + kind;
}

async function twiceLoad(context, id, html, problems) {
  const page = await open(context, html, problems, 'twice', (p) => p.setViewport(DESKTOP));
  const dup = await page.evaluate(() => {
    const count = {};
    document.querySelectorAll('[id]').forEach((e) => { count[e.id] = (count[e.id] || 0) + 1; });
    return Object.keys(count).filter((k) => count[k] > 1);
  });
  if (dup.length) problems.add('twice: duplicate ids: ' + dup.slice(0, 6).join(', ') + (dup.length > 6 ? ' ...' : ''));
  // Past what effects do shortly after load (a notice after 400 ms, the pop-up wizard's after 1 s).
  await sleep(1600);
  const both = () => page.evaluate(`[(${copyState})(1), (${copyState})(2)]`);
  const [a1, a2] = await both();
  await sleep(2100);
  let [b1, b2] = await both();
  let self1 = a1 !== b1, self2 = a2 !== b2;
  // Changes at random moments (an eye that blinks now and then): give the other copy time.
  for (let waited = 0; self1 !== self2 && waited < 6000; waited += 300) {
    await sleep(300);
    [b1, b2] = await both();
    self1 = self1 || a1 !== b1;
    self2 = self2 || a2 !== b2;
  }
  const plan = interactions[id] || {};
  if (self1 !== self2 && !plan.once)
    problems.add(`twice: copy ${self1 ? 1 : 2} updates on its own, copy ${self1 ? 2 : 1} does not`);
  // Copies that change all the time show nothing about an interaction.
  if (plan.skip || (self1 && self2)) { await page.close(); return; }
  const changed = [];
  let action = '';
  for (const copy of [1, 2]) {
    const before = await page.evaluate(copyState, copy);
    action = await act(page, copy, plan);
    await sleep(plan.wait || 500);
    changed.push(before !== await page.evaluate(copyState, copy));
    // Leave the copy as a user would before turning to the next one.
    await page.keyboard.press('Escape');
    await page.mouse.move(1, 1);
    await page.evaluate(() => {
      document.querySelectorAll('dialog[open]').forEach((d) => d.close());
      if (document.activeElement) document.activeElement.blur();
    });
    await sleep(200);
  }
  if (changed[0] !== changed[1])
    problems.add(`twice: copy ${changed[0] ? 1 : 2} answers "${action}", copy ${changed[0] ? 2 : 1} does not`);
  await page.close();
}

async function checkOne(browser, id, file) {
  const problems = new Set();
  const bytes = fs.readFileSync(file);
  let fragment;
  try {
    fragment = new TextDecoder('big5', { fatal: true }).decode(bytes);
  } catch (e) {
    problems.add('not clean Big5');
    fragment = new TextDecoder('big5').decode(bytes);
  }
  if (/<meta[^>]+charset/i.test(fragment)) problems.add('declares a charset (the page it is pasted into does that)');
  const result = {};
  const steps = [
    (c) => desktopLoad(c, id, hostPage(id, fragment, {}), problems, result),
    (c) => bootstrapLoad(c, id, hostPage(id, fragment, { bootstrap: true }), problems, result),
    (c) => darkLoad(c, hostPage(id, fragment, { dark: true }), problems),
    (c) => phoneLoad(c, id, hostPage(id, fragment, {}), problems),
    (c) => twiceLoad(c, id, hostPage(id, fragment, { twice: true }), problems),
  ];
  for (const step of steps) {
    const context = await browser.createBrowserContext();
    let timer;
    try {
      await Promise.race([step(context), new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error('timed out after 40 s')), 40000);
      })]);
    } catch (e) {
      problems.add('check stopped: ' + String(e.message || e).split('\n')[0]);
    } finally {
      clearTimeout(timer);
      await context.close().catch(() => {});
    }
  }
  return Array.from(problems);
}

async function main() {
  const list = fs.readFileSync(args.list, 'utf8').split('\n').filter(Boolean).map((l) => l.split('\t'));
  const executablePath = findChromium();
  if (!executablePath) {
    console.error('no Chromium found: put chromium on PATH, or give --chromium or VANTELLE_CHROMIUM');
    process.exit(2);
  }
  fs.mkdirSync(args.out, { recursive: true });
  const flags = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND', '--hide-scrollbars', '--disable-gpu',
    '--font-render-hinting=none', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, headless: true, args: flags,
    protocolTimeout: 60000 });
  const started = Date.now();
  console.log(`checking ${list.length} pages with ${args.jobs} at a time; screenshots in ${args.out}`);
  const lines = [];
  let next = 0, failed = 0;
  async function worker() {
    while (next < list.length) {
      const [id, file] = list[next++];
      const problems = await checkOne(browser, id, file);
      const line = problems.length ? `FAIL ${id}: ${problems.join(' | ')}` : `ok   ${id}`;
      if (problems.length) failed++;
      lines.push(line);
      console.log(line);
    }
  }
  await Promise.all(Array.from({ length: Math.min(args.jobs, list.length) }, worker));
  await browser.close();
  const summary = `${list.length - failed} of ${list.length} pages passed in ${Math.round((Date.now() - started) / 1000)} s`;
  lines.sort();
  fs.writeFileSync(path.join(args.out, 'results.txt'), lines.join('\n') + '\n' + summary + '\n');
  console.log(summary);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(2); });
