// Measures every text of route sheets in Chromium, each sheet shown 1,600 px
// wide: no two text boxes may intersect, none may be under 10 px tall, and
// each must lie inside its page.
//   node measure.mjs SHEET.svg...
import { chromium } from 'playwright-core';
import { readFileSync } from 'node:fs';
import assert from 'node:assert/strict';

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM, args: ['--no-sandbox'] });
const faults = [];
try {
  const page = await browser.newPage({ viewport: { width: 1600, height: 900 } });
  for (const file of process.argv.slice(2)) {
    const svg = readFileSync(file, 'utf8').replace(/^<\?xml[^>]*>\s*/, '');
    await page.setContent(`<!DOCTYPE html><html><head><style>body{margin:0}
      body > svg{display:block;width:1600px;height:auto}</style></head><body>${svg}</body></html>`);
    const boxes = await page.evaluate(() => [...document.querySelectorAll('body > svg text')].map(t => {
      const r = t.getBoundingClientRect();
      const pageOf = t.closest('svg.page') || t.ownerSVGElement;
      const p = pageOf.getBoundingClientRect();
      return { text: t.textContent, x0: r.left, y0: r.top, x1: r.right, y1: r.bottom,
               inside: r.left >= p.left - 0.5 && r.right <= p.right + 0.5 && r.top >= p.top - 0.5 &&
                       r.bottom <= p.bottom + 0.5 };
    }));
    assert.ok(boxes.length > 50, `${file}: only ${boxes.length} texts`);
    const name = file.split('/').slice(-2).join('/');
    for (const b of boxes) {
      if (b.y1 - b.y0 < 10) faults.push(`${name}: "${b.text}" is ${(b.y1 - b.y0).toFixed(1)} px tall`);
      if (!b.inside) faults.push(`${name}: "${b.text}" runs off its page`);
    }
    // Sorted by left edge, each box is compared with the ones that start
    // before it ends.
    boxes.sort((a, b) => a.x0 - b.x0);
    let overlaps = 0;
    for (let i = 0; i < boxes.length; ++i)
      for (let j = i + 1; j < boxes.length && boxes[j].x0 < boxes[i].x1; ++j) {
        const a = boxes[i], b = boxes[j];
        if (a.y0 < b.y1 && b.y0 < a.y1) {
          if (++overlaps <= 10) faults.push(`${name}: "${a.text}" and "${b.text}" overlap`);
        }
      }
    if (overlaps > 10) faults.push(`${name}: ${overlaps} overlaps in all`);
    console.log(`${name}: ${boxes.length} texts measured, ${overlaps} overlaps`);
  }
} finally {
  await browser.close();
}
if (faults.length) {
  console.error(faults.join('\n'));
  process.exit(1);
}
console.log('sheet labels: no overlaps, none under 10 px, none off its page');
