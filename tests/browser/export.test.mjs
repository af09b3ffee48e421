// The exported site in headless Chromium (Debian's chromium, driven by
// playwright-core): every screen against the reader's screen model, the
// keys and links against larder-book's list of pages, the search against
// larder-book search, and the documents' scrolling.
//
// Run by ctest with LARDER_BIN (the built programs) and LARDER_SOURCE_DIR.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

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
    ['fixture', 'tests/export/fixture.book']]) {
    const dir = path.join(work, name);
    tool('build', path.join(source, file), dir);
    const site = path.join(work, `${name}-site`);
    tool('export', '--html', dir, site);
    books[name] = { dir, site, pages: readPages(dir), files: pageFiles(site) };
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
  await page.goto(pathToFileURL(path.join(books[book].site, file)).href + hash);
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
