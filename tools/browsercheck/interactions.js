'use strict';
// What the "pasted twice" check does to each copy, where the generic choice (the first
// visible control: click it, type into it, press arrow keys on it, pick the next option;
// hover over the copy when it has none) does not show whether the copy works.
//   selector  the control to use, inside the copy
//   kind      click | type | keys | select
//   keys      keys to press (kind keys), text to type (kind type), clicks (kind click)
//   script    true: click through element.click(), not the mouse (overlapping copies)
//   wait      ms to wait before comparing (default 500)
//   once      true: its own changes come at moments that differ per copy (once, when a copy
//             scrolls into view; a brief random blink), so "updates on its own" is not compared
//   skip      true: only the duplicate-id and "updates on its own" parts apply
module.exports = {
  // The button shows only once the page is scrolled; scrolling to the copy depends on the page's length.
  'system-005': { selector: '.vt-totop-demo h1', kind: 'click' },
  // Two copies open two modal notices at the same place; the mouse reaches only the top one.
  'windows-003': { selector: '.vt-notice-ok', kind: 'click', script: true },
  'text-007': { once: true },
  'mouse-006': { once: true },
  'text-008': { once: true }, // decodes once after load; a copy may finish before the first look
  // A click on the article selects nothing; the arrow keys select one sentence at a time.
  'text-018': { selector: '.vt-ss-text', kind: 'keys', keys: ['ArrowDown'] },
  // Their first control changes nothing visible; these controls show that each copy works.
  'picture-009': { selector: '.vt-snapcar-next', kind: 'click' },
  'picture-012': { selector: '.vt-filters-list button:nth-child(2)', kind: 'click' },
  'picture-013': { selector: '.vt-thumbs-row button:nth-child(2)', kind: 'click' },
  'picture-014': { selector: '.vt-pano-view', kind: 'keys', keys: ['ArrowRight'] },
  'picture-018': { selector: '.vt-xfade-bar button:nth-child(2)', kind: 'click' },
  'play-008': { selector: '.vt-g2048-board', kind: 'keys', keys: ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'] },
  'play-009': { selector: '.vt-mines-grid button', kind: 'click' },
  'play-011': { selector: '.vt-gomoku-board button', kind: 'click' },
  'play-017': { selector: 'textarea', kind: 'type' },
  'wizard-popup': { selector: '.vt-popup-actions button', kind: 'click', script: true },
};
