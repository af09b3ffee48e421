// The exported site in headless Chromium (Debian's chromium, driven by
// playwright-core): every screen against the reader's screen model, the
// keys and links against larder-book's list of pages, the search against
// larder-book search, and the documents' scrolling; then a phone upright
// and across, the browser's zoom, printing, addresses that last through a
// rebuild, the keyboard alone and axe-core's checks.
//
// Run by ctest with LARDER_BIN (the built programs) and LARDER_SOURCE_DIR.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const bin = process.env.LARDER_BIN;
const source = process.env.LARDER_SOURCE_DIR;
const kContents = 2;  // both books have their contents page first

// The colour adapter's palette, as the page must show it.
const kPalette = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xAA], [0x00, 0xAA, 0x00], [0x00, 0xAA, 0xAA],
  [0xAA, 0x00, 0x00], [0xAA, 0x00, 0xAA], [0xAA, 0x55, 0x00], [0xAA, 0xAA, 0xAA],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xFF], [0x55, 0xFF, 0x55], [0x55, 0xFF, 0xFF],
  [0xFF, 0x55, 0x55], [0xFF, 0x55, 0xFF], [0xFF, 0xFF, 0x55], [0xFF, 0xFF, 0xFF],
];

function tool(...args) {
  const run = spawnSync(path.join(bin, 'larder-book'), args, { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`larder-book ${args.join(' ')}: ${run.status} ${run.stderr}`);
  return run.stdout;
}

function screenDump(dir, screens) {
  return JSON.parse(execFileSync(path.join(bin, 'screen_dump'), [dir, ...screens],
    { encoding: 'utf8', maxBuffer: 64 << 20 }));
}

// larder-book pages: number, type, links and choices of every page.
function readPages(dir) {
  const pages = new Map();
  for (const line of tool('pages', dir).split('\n')) {
    const m = /^\s*(\d+)\s+(\S+)\s+.*?prev (\d+)\s+next (\d+)\s+menu (\d+)((?:\s+choices(?: \S=\d+)+)?)/
      .exec(line);
    if (!m) continue;
    const choices = [...m[6].matchAll(/ (\S)=(\d+)/g)].map((c) => [c[1], Number(c[2])]);
    pages.set(Number(m[1]), {
      type: m[2], prev: Number(m[3]), next: Number(m[4]), menu: Number(m[5]), choices,
    });
  }
  return pages;
}

function searchTool(dir, text, recipes) {
  const args = ['search', dir, ...(recipes ? ['--recipes'] : []), '--', text];
  return tool(...args).split('\n').filter((l) => l.trim()).map((l) => Number(l.trim().split(/\s+/)[0]));
}

// The files of a site's pages by record, from the record each page names.
function pageFiles(site) {
  const files = new Map();
  for (const file of readdirSync(site).filter((f) => f.endsWith('.html'))) {
    const m = /<body class="page" data-record="(\d+)"/.exec(readFileSync(path.join(site, file), 'utf8'));
    if (m) files.set(Number(m[1]), file);
  }
  return files;
}
// The file of the page at a record, in the book opened last.
let current = 'fixture';
function pageFile(record) {
  const file = books[current].files.get(record);
  assert.ok(file, `${current}: a file for the page at record ${record}`);
  return file;
}
const orContents = (link) => (link > 0 ? link : kContents);

let work, browser, page;
const books = {};

before(async () => {
  work = mkdtempSync(path.join(tmpdir(), 'larder-browser-'));
  for (const [name, file] of [['sample', 'books/sample/cookbook.book'],
    ['fixture', 'tests/export/fixture.book'], ['menus', 'tests/browser/menus.book']]) {
    const dir = path.join(work, name);
    tool('build', path.join(source, file), dir);
    const site = path.join(work, `${name}-site`);
    tool('export', '--html', dir, site);
    const files = pageFiles(site);
    const names = new Map([...files].map(([record, f]) => [record, h1Of(site, f)]));
    books[name] = { dir, site, pages: readPages(dir), files, names };
  }
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
});

after(async () => {
  if (browser) await browser.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function open(book, file, hash = '') {
  current = book;
  if (typeof file === 'number') file = pageFile(file);
  const url = pathToFileURL(path.join(books[book].site, file)).href;
  // Another fragment on the page shown would not load it again.
  if (page.url().split('#')[0] === url) await page.goto('about:blank');
  await page.goto(url + hash);
}
// A key press or a click that leads to another page: waits for it to load.
async function going(action) {
  const loaded = page.waitForEvent('load', { timeout: 5000 });
  await action();
  await loaded;
}
const press = (key) => going(() => page.keyboard.press(key));
const click = (selector) => going(() => page.click(selector));
function here() {
  const url = new URL(page.url());
  return path.basename(url.pathname);
}

// The screen as the browser shows it: 25 rows of glyphs, and for each cell
// its colour byte rebuilt from the computed colours and blinking.
async function shownScreen() {
  return page.evaluate((palette) => {
    const rgb = (text) => {
      const m = /rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)/.exec(text);
      return m && m[4] !== '0' ? [Number(m[1]), Number(m[2]), Number(m[3])] : null;
    };
    const pc = (colour) => palette.findIndex((p) => colour && p.every((v, i) => v === colour[i]));
    const screen = document.getElementById('screen');
    let rows = [...screen.querySelectorAll(':scope > .r')];
    const win = document.getElementById('window');
    if (win) {
      const height = win.firstElementChild.offsetHeight;
      const top = Math.round(win.scrollTop / height);
      rows = [...rows.slice(0, 2), ...[...win.children].slice(top, top + 20), ...rows.slice(2)];
    }
    const spans = rows.map((row) => [...row.querySelectorAll('span')]);
    const blinking = spans.map((list) => list.map((s) => getComputedStyle(s).animationName === 'larder-blink'));
    const still = document.createElement('style');
    still.textContent = '#screen * { animation: none !important; }';
    document.head.appendChild(still);
    const result = { rows: [], colours: [] };
    spans.forEach((list, r) => {
      let text = '', colours = '';
      list.forEach((span, i) => {
        const style = getComputedStyle(span);
        const byte = pc(rgb(style.color)) | (pc(rgb(style.backgroundColor)) << 4) |
          (blinking[r][i] ? 0x80 : 0);
        for (const ch of span.textContent) {
          text += ch;
          colours += byte.toString(16).toUpperCase().padStart(2, '0');
        }
      });
      result.rows.push(text);
      result.colours.push(colours);
    });
    still.remove();
    return result;
  }, kPalette);
}

function sameScreen(shown, model, what) {
  for (let r = 0; r < 25; ++r) {
    assert.equal(shown.rows[r], model.rows[r], `${what}: the text of row ${r + 1}`);
    assert.equal(shown.colours[r], model.colours[r].toUpperCase(), `${what}: the colours of row ${r + 1}`);
  }
}

describe('screens', () => {
  test('every page, the opening screen and a just-found page equal the reader\'s screen model', async () => {
    for (const name of ['sample', 'fixture']) {
      const records = [...books[name].pages.keys()];
      const found = records.slice(0, 3);
      const model = screenDump(books[name].dir,
        ['opening', ...records.map(String), ...found.map((r) => `found:${r}`)]);
      await open(name, 'index.html');
      sameScreen(await shownScreen(), model.opening, `${name} opening screen`);
      for (const record of records) {
        await open(name, record);
        sameScreen(await shownScreen(), model[String(record)], `${name} page ${record}`);
      }
      for (const record of found) {
        await open(name, record, `#q=X&t=IT&h=${record}&j=1`);
        sameScreen(await shownScreen(), model[`found:${record}`], `${name} page ${record} just found`);
      }
    }
  });

  test('a document shows and scrolls as in the viewer', async () => {
    for (const [name, doc] of [['fixture', 'LONG.DOC'], ['sample', 'MEASURES.DOC']]) {
      const model = screenDump(books[name].dir, [`doc:${doc}`, `docpgdn:${doc}`]);
      const file = readdirSync(books[name].site).find((f) => f === `doc-${doc.replace('.', '_')}.html`);
      assert.ok(file, `${name}: the page of ${doc}`);
      await open(name, file);
      sameScreen(await shownScreen(), model[`doc:${doc}`], `${name} ${doc}`);
      await page.keyboard.press('PageDown');
      sameScreen(await shownScreen(), model[`docpgdn:${doc}`], `${name} ${doc} after PgDn`);
    }
    // One line at a time, back to the top, and Esc returns to the page.
    await open('fixture', 4);
    await press('Enter');
    assert.equal(here(), 'doc-LONG_DOC.html');
    const firstShown = () => page.evaluate(() => {
      const win = document.getElementById('window');
      return win.children[Math.round(win.scrollTop / win.firstElementChild.offsetHeight)].textContent.trim();
    });
    assert.equal(await firstShown(), 'Line 01 of the long document');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await firstShown(), 'Line 03');
    await page.keyboard.press('ArrowUp');
    assert.equal(await firstShown(), 'Line 02 with a tab');  // the tab reaches column 9
    await page.keyboard.press('Home');
    assert.equal(await firstShown(), 'Line 01 of the long document');
    await press('Escape');
    assert.equal(here(), pageFile(4));
    // An address that names somewhere else to go back to is not followed.
    await open('fixture', 'doc-LONG_DOC.html', '#from=javascript:document.title%3D1');
    await press('Escape');
    assert.equal(here(), pageFile(4));
  });

  test('every row stays one line of 80 columns, scaled whole to the window', async () => {
    for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 }, { width: 2000, height: 500 }]) {
      await page.setViewportSize(viewport);
      await open('fixture', 6);
      const box = await page.evaluate(() => {
        const rows = [...document.querySelectorAll('#screen > .r')].map((r) => r.getBoundingClientRect());
        const s = document.getElementById('screen').getBoundingClientRect();
        const oneLine = [...document.querySelectorAll('#screen > .r')].every((r) => r.scrollWidth <= r.clientWidth + 1 && r.textContent.length >= 80);
        return { rows: rows.map((r) => [r.width, r.height]), s: [s.left, s.top, s.right, s.bottom], oneLine };
      });
      assert.ok(box.oneLine, 'no row wraps or overflows');
      const [w, h] = box.rows[0];
      for (const [rw, rh] of box.rows) {
        assert.ok(Math.abs(rw - w) < 0.5 && Math.abs(rh - h) < 0.5, 'every row the same size');
      }
      assert.ok(Math.abs(w / h - (80 * 17 * 0.602) / 20) < 0.3, 'the rows keep their shape');
      assert.ok(box.s[0] >= -0.5 && box.s[1] >= -0.5 && box.s[2] <= viewport.width + 0.5 &&
        box.s[3] <= viewport.height + 0.5, 'the screen fits the window');
      assert.ok(box.s[2] - box.s[0] > viewport.width * 0.98 || box.s[3] - box.s[1] > viewport.height * 0.98,
        'the screen fills the window in one direction');
    }
    await page.setViewportSize({ width: 1280, height: 800 });
  });
});

describe('keys and links', () => {
  test('the reader\'s keys go where larder-book pages says the links go', async () => {
    const keys = [
      ['next', ['PageDown', 'Space', 'ArrowDown', 'F2']],
      ['prev', ['PageUp', 'ArrowUp', 'F1']],
      ['menu', ['Escape', 'Backspace', 'ArrowLeft', 'F3']],
    ];
    for (const name of ['fixture', 'sample']) {
      for (const [record, facts] of books[name].pages) {
        if (name === 'sample' && record > 40) break;
        for (const [link, presses] of keys) {
          for (const key of presses) {
            await open(name, record);
            await press(key);
            assert.equal(here(), pageFile(orContents(facts[link])), `${name} ${record}: ${key}`);
          }
        }
        for (const key of ['Home', 'F4']) {
          await open(name, record);
          await press(key);
          assert.equal(here(), pageFile(kContents), `${name} ${record}: ${key}`);
        }
        for (const [letter, target] of facts.choices) {
          for (const key of [letter, letter.toLowerCase()]) {
            await open(name, record);
            await press(key);
            assert.equal(here(), pageFile(target), `${name} ${record}: choice ${key}`);
          }
        }
      }
    }
  });

  test('a key that is no command shows the reader\'s alert, until a key or two seconds', async () => {
    const model = screenDump(books.fixture.dir, ['6', 'alert:6', 'choicealert:2', '2']);
    for (const [record, alert, key] of [[6, 'alert:6', 'x'], [6, 'alert:6', '+'], [2, 'choicealert:2', 'z'],
      [2, 'choicealert:2', '7']]) {
      await open('fixture', record);
      await page.keyboard.press(key);
      sameScreen(await shownScreen(), model[alert], `page ${record}: ${key}`);
      // The key that ends the pause is used up: the page stays.
      await page.keyboard.press('PageDown');
      assert.equal(here(), pageFile(record));
      sameScreen(await shownScreen(), model[String(record)], `page ${record} after the alert`);
    }
    await open('fixture', 6);
    await page.keyboard.press('x');
    await page.waitForTimeout(2100);
    sameScreen(await shownScreen(), model['6'], 'page 6 two seconds after the alert');
  });

  test('the links are clickable: bar, menu entries, a recipe\'s document, the opening screen', async () => {
    const pages = books.fixture.pages;
    await open('fixture', 4);
    await click('a[data-action="next"]');
    assert.equal(here(), pageFile(pages.get(4).next));
    await click('a[data-action="prev"]');
    assert.equal(here(), pageFile(4));
    await click('a[data-action="menu"]');
    assert.equal(here(), pageFile(pages.get(4).menu));
    for (const [letter, target] of pages.get(2).choices) {
      await open('fixture', 2);
      const row = await page.evaluate((l) => [...document.querySelectorAll('#screen > .r')]
        .findIndex((r) => r.querySelector('a[href]') && new RegExp(`(^|[^A-Za-z0-9])${l}([^A-Za-z0-9]|$)`).test(r.textContent)), letter);
      assert.ok(row >= 0, `the row of choice ${letter}`);
      await click(`#screen > .r:nth-of-type(${row + 1}) a`);
      assert.equal(here(), pageFile(target), `click on choice ${letter}`);
    }
    await open('fixture', 4);
    await click('a[data-action="enter"]');
    assert.equal(here(), 'doc-LONG_DOC.html');
    await click('a[data-action="back"]');
    assert.equal(here(), pageFile(4));
    await click('a[data-action="contents"]');
    assert.equal(here(), pageFile(kContents));
    // The search by taps: the message line opens it, a tap on a choice's row
    // takes it, and the field takes a phone's keyboard.
    await open('fixture', 9);
    await page.click('a[data-action="enter"]');
    await page.click('#screen > .r:nth-of-type(19)');
    assert.ok(await page.evaluate(() => document.activeElement.tagName === 'INPUT'));
    await page.keyboard.type('salt');
    await press('Enter');
    assert.equal(here(), pageFile(searchTool(books.fixture.dir, 'salt', false)[0]));
    await open('fixture', 'index.html');
    await click('#screen');
    assert.equal(here(), pageFile(2));
    await open('fixture', 'index.html');
    await press('x');
    assert.equal(here(), pageFile(2));
  });
});

describe('search', () => {
  const texts = ['', 'SOUP', 'soup', 'Soup', 'ONION, BUTTER', 'onion,butter', 'ZZZ NOT THERE',
    'TOMATO,ZZZ', ',', '  ', 'HIDDEN WORDS', '<B>NOT', 'salt', 'BUTTER,,FLOUR', 'the'];

  // The search dialog on the index page: Enter, the page types, the text.
  // Resolves once the first page found is shown, or the notice that there
  // is none.
  async function search(name, index, text, recipes) {
    await open(name, index);
    await page.keyboard.press('Enter');
    await page.keyboard.press(recipes ? 'r' : 'e');
    await page.keyboard.type(text);
    const loaded = page.waitForEvent('load', { timeout: 5000 }).catch(() => null);
    await page.keyboard.press('Enter');
    await Promise.race([loaded, page.waitForFunction(() =>
      document.querySelectorAll('#screen > .r')[22].textContent.includes('No Matches'))]);
  }
  // The list of the pages found beside the screen, as larder-book search
  // lists them: number and name.
  async function foundList() {
    await page.waitForSelector('#hits', { timeout: 5000 });
    return page.evaluate(() => [...document.querySelectorAll('#hits li')]
      .map((li) => `${li.dataset.record.padStart(5)}  ${li.textContent}`));
  }
  const toolList = (dir, text, recipes) => tool('search', dir, ...(recipes ? ['--recipes'] : []),
    '--', text).split('\n').filter((l) => l);

  test('the page\'s search finds the pages larder-book search finds', async () => {
    for (const name of ['sample', 'fixture']) {
      const index = name === 'fixture' ? 9 : await sampleIndex();
      for (const text of texts) {
        for (const recipes of [false, true]) {
          const what = `${name}: "${text}"${recipes ? ' recipes only' : ''}`;
          const expected = toolList(books[name].dir, text, recipes);
          await search(name, index, text, recipes);
          if (expected.length === 0) {
            assert.equal(here(), pageFile(index), what);
            assert.equal(await page.$('#hits'), null, what);
            continue;
          }
          assert.equal(here(), pageFile(Number(expected[0].trim().split(/\s+/)[0])), what);
          assert.deepEqual(await foundList(), expected, what);
        }
      }
    }
  });

  test('an entry of the list goes to its page, and "+" goes on from there', async () => {
    const expected = searchTool(books.sample.dir, 'SOUP', false);
    assert.ok(expected.length >= 3);
    await search('sample', await sampleIndex(), 'SOUP', false);
    await foundList();
    await click(`#hits li[data-record="${expected[1]}"] a`);
    assert.equal(here(), pageFile(expected[1]));
    assert.equal(await page.evaluate(() => document.querySelector('#hits li.here').dataset.record),
      String(expected[1]));
    await press('+');
    assert.equal(here(), pageFile(expected[2]));
  });

  // Enter on the index page, the page types, the text typed; then "+" until
  // the search ends: the pages met are larder-book search's, in order.
  async function searchByKeys(name, index, text, recipes) {
    await open(name, index);
    await page.keyboard.press('Enter');
    await page.keyboard.press(recipes ? 'r' : 'e');
    await page.keyboard.type(text);
    await press('Enter');
    const met = [];
    for (let i = 0; i < 200; ++i) {
      const url = new URL(page.url());
      if (!url.hash.includes('j=1')) break;
      met.push(await page.evaluate(() => Number(document.body.dataset.record)));
      const row24 = await page.evaluate(() => document.querySelectorAll('#screen > .r')[23].textContent.trim());
      assert.equal(row24, 'Press + for next occurrence or Home for Table of Contents.');
      await press('+');
    }
    return met;
  }

  test('typed in the index page and followed with "+", as the reader does', async () => {
    for (const [name, text, recipes] of [['sample', 'soup', false], ['sample', 'ONION,BUTTER', true],
      ['fixture', 'salt', false], ['fixture', '', false]]) {
      const indexPage = name === 'fixture' ? 9 : await sampleIndex();
      const expected = searchTool(books[name].dir, text, recipes);
      assert.ok(expected.length > 0);
      const met = await searchByKeys(name, indexPage, text, recipes);
      assert.deepEqual(met, expected, `${name}: "${text}"`);
      // Past the last page found the search ends on the book's last page.
      const last = Math.max(...books[name].pages.keys());
      assert.equal(here(), pageFile(last));
    }
  });

  test('a text found nowhere: the notice, then the index page again without a search', async () => {
    await open('fixture', 9);
    await page.keyboard.press('Enter');
    const prompt = await page.evaluate(() => document.querySelectorAll('#screen > .r')[17].textContent);
    assert.match(prompt, /Press R to search recipes only or/);
    await page.keyboard.press('E');
    // Backspace and Left take back the last character; é is no plain ASCII.
    await page.keyboard.type('nowhere at alléxy');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('ArrowLeft');
    const field = await page.evaluate(() => document.querySelectorAll('#screen > .r')[17].textContent);
    assert.equal(field.slice(20, 72), 'Search for: NOWHERE AT ALL' + '\u2593'.repeat(26));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelectorAll('#screen > .r')[22].textContent.includes('No Matches'));
    const notice = await page.evaluate(() => document.querySelectorAll('#screen > .r')[22].textContent);
    assert.equal(notice.slice(29, 49), '  No Matches Found  ');
    // Blinking yellow on red, as the reader shows it.
    assert.equal((await shownScreen()).colours[22].slice(58, 98), 'CE'.repeat(20));
    await page.keyboard.press('x');
    const rows = await page.evaluate(() => [...document.querySelectorAll('#screen > .r')].map((r) => r.textContent));
    assert.equal(rows[17].slice(20).trimEnd(), 'Press \u25C4\u2500\u2518 to search again.');
    assert.equal(rows[22].trim(), '');
    assert.ok(!rows[24].includes('+-Find'));
    assert.equal(here(), pageFile(9));
  });

  async function sampleIndex() {
    for (const [record, file] of books.sample.files) {
      await open('sample', file);
      if (await page.evaluate(() => document.body.dataset.enter === 'search')) return record;
    }
    throw new Error('the sample has no index page');
  }
});

describe('every width', () => {
  // The screen's rows and the panel's links as the window shows them.
  async function layout(p) {
    return p.evaluate(() => {
      const rows = [...document.querySelectorAll('#screen > .r, #window > .r')]
        .filter((r) => r.closest('#window') === null || r.getBoundingClientRect().height > 0);
      const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
      return {
        width: innerWidth, height: innerHeight, pageWidth: document.documentElement.scrollWidth,
        rows: document.querySelectorAll('#screen > .r').length,
        screen: box(document.getElementById('screen')),
        whole: rows.every((r) => r.scrollWidth <= r.clientWidth + 1 && r.textContent.length === 80),
        targets: [...document.querySelectorAll('#side a, #side button')].map((e) => [e.textContent, ...box(e)]),
        viewport: document.querySelector('meta[name=viewport]').content,
      };
    });
  }

  test('a phone upright and across: every column inside the window, links a finger can tap', async () => {
    for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
      const phone = await browser.newContext({ viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
      const p = await phone.newPage();
      for (const [name, file] of [['sample', 'contents.html'], ['sample', 'index.html'], ['fixture', 4],
        ['fixture', 9], ['fixture', 'doc-LONG_DOC.html']]) {
        current = name;
        await p.goto(pathToFileURL(path.join(books[name].site,
          typeof file === 'number' ? pageFile(file) : file)).href);
        const shown = await layout(p);
        const what = `${name} ${file} at ${viewport.width}x${viewport.height}`;
        // The page was not zoomed out to hold something wider than the phone.
        assert.equal(shown.width, viewport.width, what);
        assert.ok(shown.pageWidth <= shown.width, `${what}: nothing wider than the window`);
        assert.ok(shown.whole, `${what}: every row holds its 80 columns`);
        const [left, top, right, bottom] = shown.screen;
        assert.ok(left >= -0.5 && right <= shown.width + 0.5 && top >= -0.5 && bottom <= shown.height + 0.5,
          `${what}: the screen inside the window: ${shown.screen}`);
        assert.ok(right - left > shown.width * 0.7, `${what}: the screen as wide as it can be`);
        assert.ok(shown.targets.length >= 2, what);
        for (const [label, l, t, r, b] of shown.targets) {
          assert.ok(r - l >= 24 && b - t >= 24, `${what}: "${label}" is at least 24 px square`);
        }
        assert.doesNotMatch(shown.viewport, /user-scalable|maximum-scale/, 'pinching is not forbidden');
      }
      await phone.close();
    }
  });

  test('with a phone\'s keyboard up the search field and the whole screen stay in view', async () => {
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
    const p = await phone.newPage();
    current = 'fixture';
    await p.goto(pathToFileURL(path.join(books.fixture.site, pageFile(9))).href);
    await p.tap('#side button[data-action="enter"]');
    await p.tap('#side .ask button:last-child');
    assert.ok(await p.evaluate(() => document.activeElement.id === 'field-text'));
    // The keyboard takes the lower part of the window.
    await p.setViewportSize({ width: 390, height: 300 });
    await p.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().bottom <= innerHeight + 0.5);
    const shown = await layout(p);
    assert.ok(shown.screen[1] >= -0.5, `the top rows in view: ${shown.screen}`);
    assert.ok(await p.evaluate(() => document.activeElement.id === 'field-text'), 'the field keeps the keys');
    await p.keyboard.type('salt');
    await Promise.all([p.waitForEvent('load'), p.keyboard.press('Enter')]);
    assert.equal(path.basename(new URL(p.url()).pathname), pageFile(searchTool(books.fixture.dir, 'salt', false)[0]));
    await phone.close();
  });

  test('the browser\'s zoom makes the screen larger and smaller; rows meet without seams', async () => {
    const desk = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const p = await desk.newPage();
    const cdp = await desk.newCDPSession(p);
    current = 'fixture';
    await p.goto(pathToFileURL(path.join(books.fixture.site, pageFile(2))).href);
    const rowHeight = () => p.evaluate(() => document.querySelector('#screen > .r').getBoundingClientRect().height);
    const atHundred = await rowHeight();
    // Zoom as the browser does it: fewer CSS pixels to the window, more
    // device pixels to each.
    for (const zoom of [2, 4, 0.5]) {
      await cdp.send('Emulation.setDeviceMetricsOverride',
        { width: Math.round(1280 / zoom), height: Math.round(800 / zoom), deviceScaleFactor: zoom, mobile: false });
      await p.waitForFunction((z) => devicePixelRatio === z, zoom);
      await p.waitForFunction((h) => Math.abs(document.querySelector('#screen > .r')
        .getBoundingClientRect().height - h) < 0.5, atHundred, { timeout: 3000 })
        .catch(() => null);
      assert.ok(Math.abs(await rowHeight() - atHundred) < 0.5,
        `at ${zoom * 100} % a row is ${zoom} times as high on the screen`);
      // The next page of the visit is zoomed as well.
      await p.reload();
      assert.ok(Math.abs(await rowHeight() - atHundred) < 0.5, `at ${zoom * 100} % after a reload`);
      if (zoom > 1) {
        assert.ok(await p.evaluate(() => document.documentElement.scrollWidth > innerWidth),
          `at ${zoom * 100} % the screen is larger than the window`);
      }
    }
    await cdp.send('Emulation.clearDeviceMetricsOverride');

    // The opening screen is blue from row 1 to row 23: down the middle of
    // column 1 every pixel is the blue, at sizes where rows fall between
    // pixels.
    for (const viewport of [{ width: 1000, height: 613 }, { width: 777, height: 999 }, { width: 1280, height: 431 }]) {
      await p.setViewportSize(viewport);
      await p.goto(pathToFileURL(path.join(books.fixture.site, 'index.html')).href);
      const box = await p.evaluate(() => {
        const r = [...document.querySelectorAll('#screen > .r')];
        const a = r[2].getBoundingClientRect(), b = r[22].getBoundingClientRect();
        return { x: a.left + a.width / 160, top: a.top, bottom: b.bottom };
      });
      const png = await p.screenshot({ clip: { x: Math.floor(box.x), y: Math.ceil(box.top), width: 1,
        height: Math.floor(box.bottom) - Math.ceil(box.top) } });
      const colours = await p.evaluate(async (data) => {
        const img = new Image();
        img.src = `data:image/png;base64,${data}`;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width; c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, img.width, img.height).data;
        const out = new Set();
        for (let i = 0; i < d.length; i += 4) out.add(`${d[i]},${d[i + 1]},${d[i + 2]}`);
        return [...out];
      }, png.toString('base64'));
      assert.deepEqual(colours, ['0,0,170'], `no seam at ${viewport.width}x${viewport.height}`);
    }
    await desk.close();
  });

  test('the list of pages found stands beside the screen, or below it, never over it', async () => {
    for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 }, { width: 1000, height: 900 }]) {
      await page.setViewportSize(viewport);
      await open('fixture', 9, '#q=SALT&t=IT&h=4&j=1');
      await page.waitForSelector('#hits');
      const [s, h] = await page.evaluate(() => ['screen', 'hits'].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];
      }));
      const apart = h[0] >= s[2] - 0.5 || h[1] >= s[3] - 0.5;
      assert.ok(apart, `${viewport.width}x${viewport.height}: the list ${h} apart from the screen ${s}`);
      assert.ok(h[1] < viewport.height && h[0] < viewport.width, 'the list in view');
      assert.ok(s[2] <= viewport.width + 0.5 && s[3] <= viewport.height + 0.5, 'the screen in view');
    }
    await page.setViewportSize({ width: 1280, height: 800 });
  });
});

describe('links where the keys go', () => {
  test('a menu choice is linked from the row that shows its entry', async () => {
    // Page, and for each letter the text its entry's row shows.
    const table = [
      ['menus', 2, { A: 'Soups', B: 'Breads', C: 'Main dishes' }],  // "C O N T E N T S", "A little book"
      ['menus', 5, { A: '[A] Apple', B: '[B] Brown' }],  // "B is for bread, and A for ..."
      ['menus', 7, { A: 'Soups of the season' }],  // "A little note" in the same column
      ['menus', 9, { D: 'Dinner of the day', E: 'Evening soup' }],  // "D  I  N  N  E  R"
      ['sample', 2, { C: 'Main dishes', A: 'About this book', G: 'Index' }],
      ['fixture', 2, { A: 'Chicken broth', B: 'Notes', C: 'Index' }],
    ];
    for (const [name, record, entries] of table) {
      await open(name, record);
      const choices = new Map(books[name].pages.get(record).choices);
      for (const [letter, text] of Object.entries(entries)) {
        const file = pageFile(choices.get(letter));
        const rows = await page.evaluate((href) => [...document.querySelectorAll('#screen > .r')]
          .filter((r) => r.querySelector(`a[href="${href}"]:not([data-action])`)).map((r) => r.textContent), file);
        assert.equal(rows.length, 1, `${name} ${record}: one row links choice ${letter}`);
        assert.ok(rows[0].includes(text), `${name} ${record}: choice ${letter} on "${rows[0].trim()}"`);
        await click(`#screen a[href="${file}"]:not([data-action])`);
        assert.equal(here(), file);
        await open(name, record);
      }
    }
  });

  test('Tab goes over a menu page\'s entries, the bar and the panel, each with a visible focus', async () => {
    await open('fixture', 2);
    const seen = [];
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press('Tab');
      seen.push(await page.evaluate(() => {
        const e = document.activeElement;
        const style = getComputedStyle(e);
        const row = e.closest('.r');
        const where = row ? `row ${[...document.querySelectorAll('#screen > .r')].indexOf(row) + 1}` : 'side';
        return { where, text: e.textContent.trim().replace(/\s+/g, ' '), href: e.getAttribute('href'),
          outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0 };
      }));
    }
    // The contents page's bar holds the base and print pieces.
    assert.deepEqual(seen.slice(0, 7).map((s) => `${s.where}: ${s.text}`), [
      'row 3: A Chicken broth', 'row 4: B Notes & <tips>', 'row 5: C Index',
      'row 25: PgUp-Back', 'row 25: PgDn-Next', 'row 25: End-Quit', 'row 25: *-Print',
    ]);
    assert.equal(seen[7].where, 'side');
    for (const s of seen) assert.ok(s.outline, `${s.where} "${s.text}" shows its focus`);
    // The bar's links are plain links, so Ctrl+click opens one elsewhere.
    assert.equal(seen[4].href, pageFile(books.fixture.pages.get(2).next));
    const [other] = await Promise.all([page.context().waitForEvent('page'),
      page.click('#screen a[data-action="next"]', { modifiers: ['Control'] })]);
    await other.waitForLoadState();
    assert.equal(path.basename(new URL(other.url()).pathname), pageFile(books.fixture.pages.get(2).next));
    await other.close();
    assert.equal(here(), pageFile(2));
    // Enter on the entry with the focus opens it; the reader's keys still work.
    await open('fixture', 2);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await press('Enter');
    assert.equal(here(), pageFile(books.fixture.pages.get(2).choices[1][1]));
    await press('Escape');
    assert.equal(here(), pageFile(2));
    // A document's window is reached by Tab and scrolls from the keyboard.
    await open('fixture', 'doc-LONG_DOC.html');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'window');
    await page.keyboard.press('PageDown');
    assert.ok(await page.evaluate(() => document.getElementById('window').scrollTop > 0));
  });

  test('every page has its heading and next, previous and up links in its head', async () => {
    for (const [record, facts] of books.fixture.pages) {
      await open('fixture', record);
      const got = await page.evaluate(() => ({
        h1: document.querySelector('h1').textContent,
        rel: Object.fromEntries([...document.querySelectorAll('head link[rel]')]
          .map((l) => [l.rel, l.getAttribute('href')])),
      }));
      assert.equal(got.h1, books.fixture.names.get(record), `page ${record}`);
      for (const [rel, link] of [['next', facts.next], ['prev', facts.prev], ['up', facts.menu]]) {
        assert.equal(got.rel[rel], link > 0 ? pageFile(link) : undefined, `page ${record}: rel ${rel}`);
      }
      assert.equal(got.rel.index, 'pages.html');
    }
  });

  test('without scripts the list of every page and the panel\'s links lead everywhere', async () => {
    const plain = await browser.newContext({ javaScriptEnabled: false });
    const p = await plain.newPage();
    for (const name of ['fixture', 'sample']) {
      const { site, pages } = books[name];
      await p.goto(pathToFileURL(path.join(site, 'pages.html')).href);
      const links = await p.evaluate(() => [...document.querySelectorAll('main a')].map((a) => a.getAttribute('href')));
      current = name;
      for (const record of pages.keys()) assert.ok(links.includes(pageFile(record)), `${name}: page ${record} listed`);
      for (const href of links) assert.ok(readdirSync(site).includes(href), `${name}: ${href} is there`);
      // From the opening screen to the first page and on, by plain links.
      await p.goto(pathToFileURL(path.join(site, 'index.html')).href);
      await Promise.all([p.waitForEvent('load'), p.click('#side a[rel="next"]')]);
      assert.equal(path.basename(new URL(p.url()).pathname), pageFile(2));
      await Promise.all([p.waitForEvent('load'), p.click('#side a[rel="next"]')]);
      assert.equal(path.basename(new URL(p.url()).pathname), pageFile(pages.get(2).next));
    }
    // The index page lists every page under its search.
    current = 'fixture';
    await p.goto(pathToFileURL(path.join(books.fixture.site, pageFile(9))).href);
    assert.equal(await p.evaluate(() => document.querySelectorAll('#side nav.all li a').length),
      books.fixture.pages.size + 1);
    await plain.close();
  });
});

describe('printing, motion and find', () => {
  test('a document prints whole; a page prints rows 2 to 23, dark on white, without bar or panel', async () => {
    await open('fixture', 'doc-LONG_DOC.html', '#line=5');
    await page.emulateMedia({ media: 'print' });
    const doc = await page.evaluate(() => {
      const win = document.getElementById('window');
      const rows = [...win.children].filter((r) => r.textContent.trim());
      const last = rows[rows.length - 1];
      const a = win.getBoundingClientRect(), b = last.getBoundingClientRect();
      return { whole: win.scrollHeight <= win.clientHeight + 1, last: last.textContent.trim(), inside: b.bottom <= a.bottom + 0.5,
        first: rows[0].getBoundingClientRect().top >= a.top - 0.5,
        frame: [...document.querySelectorAll('#screen > .r')].every((r) => getComputedStyle(r).display === 'none') };
    });
    assert.deepEqual(doc, { whole: true, last: 'Line 30 the end', inside: true, first: true, frame: true });
    const pdf = await page.pdf();
    assert.ok(pdf.length > 1000);

    await page.emulateMedia({ media: 'screen' });
    await open('fixture', 6, '#q=SALT&t=IT&h=6&j=1');
    await page.waitForSelector('#hits');
    await page.emulateMedia({ media: 'print' });
    const printed = await page.evaluate(() => {
      const rows = [...document.querySelectorAll('#screen > .r')];
      const shown = rows.map((r, i) => (getComputedStyle(r).display === 'none' ? 0 : i + 1)).filter((n) => n);
      const dark = rows.flatMap((r) => [...r.querySelectorAll('span')]).filter((s) => s.textContent.trim())
        .every((s) => {
          const [r, g, b] = getComputedStyle(s).color.match(/\d+/g).map(Number);
          const bg = getComputedStyle(s).backgroundColor;
          return 0.2126 * r + 0.7152 * g + 0.0722 * b < 140 && /rgba\(0, 0, 0, 0\)|transparent/.test(bg);
        });
      const hidden = ['side', 'hits'].every((id) => document.getElementById(id).offsetParent === null);
      return { shown, dark, hidden, paper: getComputedStyle(document.body).backgroundColor };
    });
    assert.deepEqual(printed.shown, Array.from({ length: 22 }, (_, i) => i + 2));
    assert.ok(printed.dark, 'every text dark, no background');
    assert.ok(printed.hidden, 'neither the panel nor the list of hits');
    assert.equal(printed.paper, 'rgb(255, 255, 255)');
    await page.emulateMedia({ media: 'screen' });
  });

  test('a document keeps its line in the address, through a reload, Back and Forward', async () => {
    await open('fixture', 4);
    await press('Enter');
    // PgDn goes on until 18 lines are left in view: to line 13 of 30.
    await page.keyboard.press('PageDown');
    await page.waitForFunction(() => location.hash.includes('line=13'));
    const firstShown = () => page.evaluate(() => {
      const win = document.getElementById('window');
      return win.children[Math.round(win.scrollTop / win.firstElementChild.getBoundingClientRect().height)].textContent.trim();
    });
    await page.reload();
    assert.equal(await firstShown(), 'Line 13');
    await press('Escape');
    assert.equal(here(), pageFile(4));
    await page.goBack();
    await page.goForward();
    await page.goBack();
    assert.equal(here(), 'doc-LONG_DOC.html');
    assert.equal(await firstShown(), 'Line 13');
  });

  test('blinking holds still for less motion; the browser\'s find reads across colours', async () => {
    await open('fixture', 6);
    const blinking = () => page.evaluate(() => [...document.querySelectorAll('#screen .k')]
      .map((s) => getComputedStyle(s).animationName));
    assert.ok((await blinking()).every((a) => a === 'larder-blink'));
    await page.emulateMedia({ reducedMotion: 'reduce' });
    assert.ok((await blinking()).length > 0);
    assert.ok((await blinking()).every((a) => a === 'none'));
    await page.emulateMedia({ reducedMotion: 'no-preference' });
    await open('fixture', 4);
    for (const text of ['Press Enter for the long list', 'Home-Contents  Esc-menu', 'CHICKEN BROTH']) {
      assert.ok(await page.evaluate((t) => { getSelection().removeAllRanges(); return window.find(t); }, text),
        `find "${text}"`);
    }
  });
});

describe('addresses', () => {
  test('after a page is inserted and the book exported again, the old addresses open the same pages', async () => {
    const dir = path.join(work, 'rebuilt');
    const site = path.join(work, 'rebuilt-site');
    const source = readFileSync(path.join(source_dir(), 'tests/export/fixture.book'), 'utf8');
    tool('build', writeSource('rebuilt-1.book', source), dir);
    tool('export', '--html', dir, site);
    const before = pageFiles(site);
    const namesBefore = new Map([...before].map(([record, file]) => [file, h1Of(site, file)]));
    // A page goes in before the others; the notes page is renamed.
    const extra = 'page extra\nname A NEW PAGE\nnext broth\n|A page put in.\n\n';
    const changed = source.replace('page broth\n', `${extra}page broth\n`)
      .replace('name NOTES <&>', 'name TIPS <&>');
    writeFileSync(path.join(site, 'mine.txt'), 'not the export\'s\n');
    tool('build', writeSource('rebuilt-2.book', changed), dir);
    tool('export', '--html', dir, site);
    const after = pageFiles(site);
    let moved = 0;
    for (const [file, name] of namesBefore) {
      if (name === 'NOTES <&>') {
        assert.ok(!readdirSync(site).includes(file), `${file}, of a page renamed, is gone`);
        continue;
      }
      const record = [...after].find(([, f]) => f === file)?.[0];
      assert.ok(record, `${file} is still there`);
      await page.goto(pathToFileURL(path.join(site, file)).href);
      assert.equal(await page.evaluate(() => document.querySelector('h1').textContent), name, file);
      if (![...before].some(([r, f]) => f === file && r === record)) ++moved;
    }
    assert.ok(moved >= 2, 'the pages after the new one moved to other records');
    // No stale file: the site holds what this export wrote, and the file it
    // never wrote.
    const pages = readPages(dir);
    assert.equal(after.size, pages.size);
    const expected = ['.larder-export-files', 'book-text.js', 'doc-LONG_DOC.html', 'index.html', 'larder.css',
      'larder.js', 'mine.txt', 'pages.html', ...after.values()].sort();
    assert.deepEqual(readdirSync(site).sort(), expected);
    assert.equal(readFileSync(path.join(site, 'mine.txt'), 'utf8'), 'not the export\'s\n');
  });
});

describe('axe-core', () => {
  // Each kind of page: the opening screen, a menu, a recipe, a text page,
  // the index page, one with a search remembered, its search dialog, a
  // document and the list of every page. Only the contrast of the book's
  // own colours on the screen may be reported.
  test('reports no violation on a page of each kind but the book\'s own colour contrast', async () => {
    const report = [];
    for (const [name, file, hash, then] of [
      ['fixture', 'index.html'], ['fixture', 2], ['fixture', 4], ['fixture', 6], ['fixture', 9],
      ['fixture', 6, '#q=SALT&t=IT&h=6&j=1'], ['fixture', 9, '', 'search'], ['fixture', 'doc-LONG_DOC.html'],
      ['fixture', 'pages.html'], ['sample', 'index.html'], ['sample', 'contents.html'], ['sample', 'pages.html'],
      ['sample', 'doc-MEASURES_DOC.html']]) {
      await open(name, file, hash);
      if (hash) await page.waitForSelector('#hits');
      if (then === 'search') {
        await page.keyboard.press('Enter');
        await page.keyboard.press('e');
      }
      await page.addScriptTag({ path: axeScript });
      const found = await page.evaluate(async () => {
        const results = await window.axe.run(document, { resultTypes: ['violations'] });
        return results.violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target[0]),
          onScreen: v.nodes.every((n) => document.querySelector(n.target[0])?.closest('#screen') !== null) }));
      });
      const what = `${name} ${file}${hash || ''}${then ? ' ' + then : ''}`;
      for (const v of found) {
        assert.ok(v.id === 'color-contrast' && v.onScreen, `${what}: ${v.id} at ${v.nodes.slice(0, 3).join(', ')}`);
      }
      report.push(`${what}: ${found.length ? `${found[0].nodes.length} runs of the book's colours below contrast` : 'none'}`);
    }
    console.log(`axe-core ${await page.evaluate(() => window.axe.version)}:\n  ${report.join('\n  ')}`);
  });
});

function source_dir() { return source; }
function writeSource(name, text) {
  const file = path.join(work, name);
  writeFileSync(file, text);
  return file;
}
function h1Of(site, file) {
  const m = /<h1 class="sr">([^<]*)<\/h1>/.exec(readFileSync(path.join(site, file), 'utf8'));
  return m && m[1].replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
}
