// Drives the live route sheet in Chromium: the page of the built-in texts,
// then saves over the texts while the page stays open and checks that each
// save shows, without a reload. Every wait ends on what the page shows, never
// on a time limit: the script that runs this bounds the whole session, and
// how fast a save shows is for the benchmarks to measure.
//   node browser.mjs URL LINE_TEXT SERVICE_TEXT [SCREENSHOT]
import { chromium } from 'playwright-core';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import assert from 'node:assert/strict';

const [url, linePath, servicePath, screenshot] = process.argv.slice(2);
const originalLine = readFileSync(linePath, 'latin1');
const originalService = readFileSync(servicePath, 'latin1');
// The texts are the built-in scenario's under an author's route and train:
// the codes are those the names make.
const summary = 'route 73500 m \u00b7 10 stations \u00b7 25 signals \u00b7 scenario codes 34495 / 2564';
const scenario = "Lago d'Orta \u2014 R 2\u00e0";
const untilShown = { timeout: 0 };

// An editor's save: a new file renamed over the old one.
function saveByRename(path, text) {
  writeFileSync(path + '.new', text, 'latin1');
  renameSync(path + '.new', path);
}

function replaced(text, from, to) {
  assert.ok(text.includes(from), `the text holds ${from}`);
  return text.replace(from, to);
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM, args: ['--no-sandbox'] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 600 } });
  page.setDefaultTimeout(0);
  const failures = [];
  page.on('pageerror', e => failures.push(e.message));
  page.on('console', m => { if (m.type() === 'error') failures.push(m.text()); });
  await page.goto(url);

  // The built-in scenario: its stations on the sheet, the summary, and its one
  // diagnostic, the drive's: a speed reduction announced too late to brake by.
  assert.equal(await page.locator('#sheet svg g.station').count(), 10);
  for (const name of ['Valmora', 'Bivio Santa Ferla', 'Dorvane'])
    assert.ok(await page.locator('#sheet svg g.station text', { hasText: name }).count() >= 1, name);
  assert.equal(await page.locator('#summary').textContent(), summary);
  // The drive behind that diagnostic, drawn in the speed band with its legend entry.
  assert.equal(await page.locator('#sheet svg polyline.drive-profile').count(), 1);
  assert.ok((await page.locator('#sheet svg polyline.drive-profile').getAttribute('points')).split(' ').length > 1000);
  assert.equal(await page.locator('#sheet svg text', { hasText: 'drive-through speed' }).count(), 1);
  // The page and the sheet are titled with the author's route and train, from the texts' names.
  assert.equal(await page.title(), `Route sheet: ${scenario}`);
  assert.ok(await page.locator('#sheet svg text', { hasText: scenario }).count() >= 1, scenario);
  assert.equal(await page.locator('#diagnostics li').count(), 1);
  assert.match(await page.locator('#diagnostics li.warning').innerText(),
               /_linea\.txt:58:19: warning: speed reduction to 105 km\/h at 57400 m .*\[-Wreduction-unreachable\]/);

  // A timetable speed off the 5 km/h step, saved by rename: the warning comes
  // with its place, and the page keeps its scroll position, not reloaded.
  await page.evaluate(() => { window.notReloaded = true; window.scrollTo(0, 300); });
  assert.equal(await page.evaluate(() => window.scrollY), 300);
  saveByRename(servicePath, replaced(originalService, 'velocita,    1000,   125', 'velocita,    1000,   123'));
  const warning = page.locator('#diagnostics li.warning', { hasText: '-Wspeed-step' });
  await warning.waitFor(untilShown);
  assert.match(await warning.innerText(), /_R 2\u00e0-\.txt:12:22: warning: timetable speed 123 km\/h/);
  assert.equal(await page.evaluate(() => window.notReloaded && window.scrollY), 300);

  // Clicking the warning points at the objects at its place on the sheet.
  await warning.click();
  assert.equal(await page.locator('#sheet svg #marker').count(), 1);
  assert.ok(await page.locator('#sheet svg g.hl').count() >= 1);
  if (screenshot) {
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: screenshot, fullPage: true });
  }

  // A station named with markup shows the markup as text.
  saveByRename(servicePath, replaced(originalService, ', Valmora\r\n', ', <b>Val</b>&amp;\r\n'));
  const markup = page.locator('#sheet svg g.station text', { hasText: '<b>Val</b>&amp;' });
  await markup.waitFor(untilShown);
  assert.equal(await markup.count(), 1);
  assert.equal(await page.locator('#sheet b, #diagnostics b').count(), 0);

  // A line text that leaves no grid: the error with its line and column, no sheet.
  writeFileSync(linePath, replaced(originalLine, 'lunghezza percorso,    73500', 'lunghezza percorso,    2000000'),
                'latin1');
  const error = page.locator('#diagnostics li.error', { hasText: 'route length above 1,000,000 m' });
  await error.waitFor(untilShown);
  assert.match(await error.innerText(), /Lago d'Orta_linea\.txt:2:24: error 1: route length above 1,000,000 m/);
  assert.equal(await page.locator('#sheet svg').count(), 0);
  assert.match(await page.locator('#notice').innerText(), /left no track grid/);

  // Mended: the sheet comes back and the error goes.
  saveByRename(linePath, originalLine);
  await page.locator('#sheet svg g.station').first().waitFor(untilShown);
  assert.equal(await page.locator('#sheet svg g.station').count(), 10);
  assert.equal(await error.count(), 0);

  // Missing for a moment: a notice, and the last sheet stays.
  saveByRename(servicePath, originalService);
  await markup.waitFor({ state: 'detached', ...untilShown });
  writeFileSync(servicePath + '.moved', originalService, 'latin1');
  renameSync(servicePath, servicePath + '.gone');
  await page.locator('#notice', { hasText: 'is missing' }).waitFor(untilShown);
  assert.equal(await page.locator('#sheet svg g.station').count(), 10);
  renameSync(servicePath + '.gone', servicePath);
  await page.locator('#notice:empty').waitFor({ state: 'attached', ...untilShown });

  // A record beyond the route's end: the sheet of what was read, under a
  // banner that says the read was partial; mended, the banner goes.
  saveByRename(servicePath, replaced(originalService, 'segnale,    3100,', 'segnale,    3100000,'));
  const banner = page.locator('#partial', { hasText: 'partial read' });
  await banner.waitFor(untilShown);
  assert.match(await banner.innerText(), /error 15 stopped the reading at .*-\.txt:34;/);
  const bannerBox = await banner.boundingBox(), sheetBox = await page.locator('#sheet svg').boundingBox();
  assert.ok(bannerBox.y + bannerBox.height <= sheetBox.y, 'the banner stands above the sheet');
  saveByRename(servicePath, originalService);
  await page.locator('#partial:empty').waitFor({ state: 'attached', ...untilShown });

  // Two warnings: the entry clicked last is the one marked.
  saveByRename(servicePath, replaced(replaced(originalService, 'velocita,    1000,   125', 'velocita,    1000,   123'),
                                     'velocita,   67500,   105', 'velocita,   67500,   103'));
  const first = page.locator('#diagnostics li.warning', { hasText: 'timetable speed 123 km/h' });
  const second = page.locator('#diagnostics li.warning', { hasText: 'timetable speed 103 km/h' });
  await first.waitFor(untilShown);
  await second.waitFor(untilShown);
  await first.click();
  await second.click();
  const selected = page.locator('#diagnostics li.selected');
  assert.equal(await selected.count(), 1);
  assert.match(await selected.innerText(), /timetable speed 103 km\/h/);
  saveByRename(servicePath, originalService);
  await second.waitFor({ state: 'detached', ...untilShown });

  assert.deepEqual(failures, []);

  // Without JavaScript the page is the same view, standing still.
  const still = await browser.newContext({ javaScriptEnabled: false });
  still.setDefaultTimeout(0);
  const stillPage = await still.newPage();
  await stillPage.goto(url);
  assert.equal(await stillPage.locator('#sheet svg g.station').count(), 10);
  assert.equal(await stillPage.locator('#summary').textContent(), summary);
  await still.close();
  console.log('browser: every check passed');
} finally {
  await browser.close();
}
