'use strict';
// What the "pasted twice" check does to each copy, where the generic choice (the first
// visible control: click it, type into it, press arrow keys on it, pick the next option;
// hover over the copy when it has none) does not show whether the copy works.
//   selector  the control to use, inside the copy
//   kind      click | type | keys | select
//   keys      keys to press (kind keys), text to type (kind type), clicks (kind click)
//   script    true: click through element.click(), not the mouse (overlapping copies)
//   wait      ms to wait before comparing (default 500)
//   once      true: it changes on its own once, when a copy scrolls into view, so the copies
//             start at different moments and "updates on its own" is not compared
//   skip      true: only the duplicate-id and "updates on its own" parts apply
module.exports = {
  // The button shows only once the page is scrolled; scrolling to the copy depends on the page's length.
  'system-005': { selector: '.vt-totop-demo h1', kind: 'click' },
  // Two copies open two modal notices at the same place; the mouse reaches only the top one.
  'windows-003': { selector: '.vt-notice-ok', kind: 'click', script: true },
  'text-007': { once: true },
  // A click on the article selects nothing; the arrow keys select one sentence at a time.
  'text-018': { selector: '.vt-ss-text', kind: 'keys', keys: ['ArrowDown'] },
  'wizard-popup': { selector: '.vt-popup-actions button', kind: 'click', script: true },
};
