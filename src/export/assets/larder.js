// The shared script of an exported book: the reader's keys, the clickable
// links, the scrolling documents and the index page's search, in pages whose
// screens the export drew with the reader's own drawing.
//
// A remembered search travels in the address's fragment from page to page:
// q the text as typed, t the page types ("I" recipes, "IT" the whole book),
// h the page last found (its record), j=1 on the page the search has just
// found. A document's address holds the first line in view (line) and the
// page it was opened from (from).
(function () {
  'use strict';

  const body = document.body;
  const screen = document.getElementById('screen');
  const kRecordLength = 128;
  const kFieldLength = 40;
  const kMaxTerms = 20;

  // --- The screen fits the window as a whole, keeping its shape, with the
  // panel of links beside it where the window is wide enough and below it
  // otherwise; a list of pages found always has room beside or below. The
  // browser's zoom since the first page of the visit (the pixel ratio's
  // growth) makes the screen larger or smaller than the window, as zoom
  // does; pinching zooms the page as it is. While the search field is open
  // the screen fits the rows a phone's keyboard leaves in view.
  const kSideWidth = 192;   // the panel beside the screen, at least
  const kHitsHeight = 160;  // the list of pages found below it, at least
  function firstRatio() {
    try {
      const kept = Number(sessionStorage.getItem('larder-ratio'));
      if (kept > 0) return kept;
      sessionStorage.setItem('larder-ratio', String(devicePixelRatio));
    } catch (e) { /* no storage: zoom counts from this page */ }
    return devicePixelRatio;
  }
  const ratio0 = firstRatio();
  let afterFit = () => {};
  function fit() {
    screen.style.setProperty('--scale', '1');
    const w = screen.offsetWidth, h = screen.offsetHeight;
    if (!w || !h) return;
    const vv = window.visualViewport;
    const W = document.documentElement.clientWidth;
    let H = innerHeight;
    if (vv && Math.abs(vv.scale - 1) < 0.01) H = Math.min(H, vv.height);
    const hits = document.getElementById('hits') !== null;
    const fitIn = (width, height) => Math.max(0.05, Math.min(width / w, height / h));
    let beside;
    if (hits) beside = fitIn(W - kSideWidth, H) >= fitIn(W, H - kHitsHeight);
    else beside = W - w * fitIn(W, H) >= kSideWidth;
    const room = beside ? [W - (hits ? kSideWidth : 0), H] : [W, H - (hits ? kHitsHeight : 0)];
    body.classList.toggle('beside', beside);
    let scale = fitIn(room[0], room[1]);
    screen.style.setProperty('--scale', String(scale * devicePixelRatio / ratio0));
    // Glyph widths are rounded at some sizes: the screen is made smaller
    // until it is inside its room.
    for (let i = 0; i < 4 && devicePixelRatio <= ratio0 && screen.offsetWidth > room[0]; ++i) {
      scale *= room[0] / (screen.offsetWidth + 0.5);
      screen.style.setProperty('--scale', String(scale * devicePixelRatio / ratio0));
    }
    afterFit();
  }
  addEventListener('resize', fit);
  if (window.visualViewport) visualViewport.addEventListener('resize', fit);
  fit();

  // --- The search remembered, from the fragment.
  function readState() {
    const p = new URLSearchParams(location.hash.slice(1));
    return {
      q: p.get('q'), t: p.get('t') || '', h: Number(p.get('h')) || 0,
      j: p.get('j') === '1', from: p.get('from') || '', line: Number(p.get('line')) || 0,
    };
  }
  const state = readState();
  const searching = state.q !== null;

  function fragment(extra) {
    const p = new URLSearchParams();
    if (searching) { p.set('q', state.q); p.set('t', state.t); p.set('h', String(state.h)); }
    for (const [k, v] of Object.entries(extra || {})) {
      if (v === null) p.delete(k); else p.set(k, v);
    }
    const s = p.toString();
    return s ? '#' + s : '';
  }
  function go(file, extra) {
    if (file) location.href = file + fragment(extra);
  }
  function thisFile() {
    return location.pathname.slice(location.pathname.lastIndexOf('/') + 1);
  }

  // --- Cells: a row is runs of spans whose classes give the colour byte.
  function rowsOf() {
    return Array.from(screen.querySelectorAll(':scope > .r'));
  }
  function colourOf(span) {
    let f = 0, b = 0, k = 0;
    for (const c of span.classList) {
      if (c === 'k') k = 1;
      else if (c[0] === 'f') f = Number(c.slice(1));
      else if (c[0] === 'b') b = Number(c.slice(1));
    }
    return f | (b << 4) | (k << 7);
  }
  function classesOf(colour) {
    return 'f' + (colour & 15) + ' b' + ((colour >> 4) & 7) + (colour & 128 ? ' k' : '');
  }
  function cellsOf(row) {
    const cells = [];
    for (const span of row.querySelectorAll('span')) {
      const colour = colourOf(span);
      for (const ch of span.textContent) cells.push({ ch, colour });
    }
    return cells;
  }
  function setCells(row, cells) {
    row.textContent = '';
    let span = null, colour = -1;
    for (const cell of cells) {
      if (cell.colour !== colour) {
        span = document.createElement('span');
        span.className = classesOf(cell.colour);
        row.appendChild(span);
        colour = cell.colour;
      }
      span.textContent += cell.ch;
    }
  }
  // Writes text (Unicode glyphs) at row, column in a colour byte.
  function put(r, column, text, colour) {
    const row = rowsOf()[r - 1];
    const cells = cellsOf(row);
    let c = column - 1;
    for (const ch of text) {
      if (c < 80) cells[c] = { ch, colour };
      ++c;
    }
    setCells(row, cells);
  }
  // A rectangle blanked as the screen model blanks it with a fill value.
  function blank(top, left, bottom, right, fill) {
    const colour = ((fill % 16) * 16 + Math.floor(fill / 16) % 16) & 255;
    for (let r = top; r <= bottom; ++r) put(r, left, ' '.repeat(right - left + 1), colour);
  }
  function replaceRows(first, html) {
    const t = document.createElement('template');
    t.innerHTML = html;
    const rows = rowsOf();
    Array.from(t.content.children).forEach((row, i) => rows[first - 1 + i].replaceWith(row));
  }
  function useTemplate(id, first) {
    const t = document.getElementById(id);
    if (t) replaceRows(first, t.innerHTML);
  }

  // --- The search: the reader's rule on the book's bytes, page by page.
  function termTable(text) {
    let terms = text.split(',').map((upper) => {
      const lower = upper.replace(/[A-Z]/g, (c) => c.toLowerCase());
      const capitalised = upper ? upper[0] + lower.slice(1) : '';
      return [upper, lower, capitalised];
    });
    if (terms.length > kMaxTerms) {
      terms = terms.filter((t) => t[0] !== '');
      if (terms.length === 0) terms = [['', '', '']];
    }
    if (terms.length > kMaxTerms) throw new RangeError('a search holds at most 20 terms');
    return terms.map((forms) => forms.map((f) => Uint8Array.from(f, (c) => c.charCodeAt(0))));
  }
  function occursIn(text, form) {
    if (form.length === 0) return true;
    const first = form[0];
    for (let at = text.indexOf(first); at >= 0 && at + form.length <= text.length;
      at = text.indexOf(first, at + 1)) {
      let i = 1;
      while (i < form.length && text[at + i] === form[i]) ++i;
      if (i === form.length) return true;
    }
    return false;
  }
  function pageType(text) {
    const sep = text.indexOf(28);
    const at = sep >= 0 ? sep + 5 : 4;
    return at < text.length ? text[at] : 0;
  }
  function isIndexPage(text) {
    const name = [73, 78, 68, 69, 88];  // INDEX
    return text.length > name.length && text[0] === 72 && name.every((c, i) => text[1 + i] === c);
  }
  let book = null;
  function bookPages() {
    if (book) return book;
    const raw = atob(window.larderBookText || '');
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    const last = Math.floor(bytes.length / kRecordLength);
    const starts = [];
    for (let r = 2; r <= last; ++r) {
      if (r === 2 || bytes[(r - 1) * kRecordLength] === 72) starts.push(r);
    }
    book = { bytes, starts, last };
    return book;
  }
  // Every page that holds all the terms, of one of the types, not the index.
  function findHits(text, types) {
    const terms = termTable(text);
    const { bytes, starts, last } = bookPages();
    const hits = [];
    for (let i = 0; i < starts.length; ++i) {
      const end = i + 1 < starts.length ? starts[i + 1] : last + 1;
      const page = bytes.subarray((starts[i] - 1) * kRecordLength, (end - 1) * kRecordLength);
      const type = pageType(page);
      if (type === 0 || !types.includes(String.fromCharCode(type)) || isIndexPage(page)) continue;
      if (terms.every((forms) => forms.some((f) => occursIn(page, f)))) hits.push(starts[i]);
    }
    return hits;
  }
  // The file and the name of the page at a record, from book-text.js.
  function pageFile(record) {
    const entry = (window.larderPages || {})[record];
    return entry ? entry[1] : '';
  }
  function withBookText(then) {
    if (window.larderBookText !== undefined) { then(); return; }
    const s = document.createElement('script');
    s.src = 'book-text.js';
    s.onload = then;
    document.head.appendChild(s);
  }
  // The list of the pages a remembered search finds, beside the screen:
  // each entry goes to its page as though the search had just found it.
  function showFound() {
    withBookText(() => {
      const hits = findHits(state.q, state.t);
      const pages = window.larderPages || {};
      const list = document.createElement('details');
      list.id = 'hits';
      list.open = true;
      const summary = document.createElement('summary');
      summary.textContent = `${hits.length} ${hits.length === 1 ? 'page' : 'pages'} found: ${state.q}`;
      list.appendChild(summary);
      const entries = document.createElement('ol');
      for (const record of hits) {
        const item = document.createElement('li');
        item.dataset.record = String(record);
        if (String(record) === body.dataset.record) item.className = 'here';
        const a = document.createElement('a');
        a.href = pageFile(record) + fragment({ h: String(record), j: '1' });
        a.textContent = pages[record] !== undefined ? pages[record][0] : '(header cannot be split)';
        item.appendChild(a);
        entries.appendChild(item);
      }
      list.appendChild(entries);
      const next = document.createElement('button');
      next.type = 'button';
      next.dataset.action = 'find';
      next.textContent = 'Find the next page (+)';
      list.appendChild(next);
      const side = document.getElementById('side');
      if (side) side.prepend(list); else body.appendChild(list);
      fit();
    });
  }

  // "+": the next page the remembered search finds after the last one; past
  // the last, the search ends on the book's last page.
  function findNext() {
    if (!searching) return;
    withBookText(() => {
      const next = findHits(state.q, state.t).find((record) => record > state.h);
      if (next) {
        go(pageFile(next), { h: String(next), j: '1' });
      } else {
        const starts = bookPages().starts;
        location.href = pageFile(starts[starts.length - 1]);
      }
    });
  }

  // --- The search dialog on the index page, as the reader draws it.
  let dialog = null;  // the keys go to it while it is open
  const kShade = '\u2593';
  // A tap on a row while the dialog is open: the rows of its choices.
  let dialogTap = null;
  function startSearch() {
    blank(24, 1, 25, 80, 4);
    put(18, 21, 'Press ', 0x03); put(18, 27, 'R', 0x0B);
    put(18, 28, ' to search recipes only or', 0x03);
    put(19, 27, 'E', 0x0B); put(19, 28, ' to search entire book.', 0x03);
    dialog = (key) => {
      if (key === 'Home') { dialog = dialogTap = null; return true; }
      if (key === 'Escape') { dialog = dialogTap = null; go(body.dataset.contents, { j: null }); return true; }
      if (key === 'e' || key === 'E') askText('IT');
      else if (key === 'r' || key === 'R') askText('I');
      return true;
    };
    dialogTap = (row) => { if (row === 18) askText('I'); else if (row === 19) askText('IT'); };
    ask([['Recipes only (R)', () => askText('I')], ['Entire book (E)', () => askText('IT')]]);
  }
  // The question's answers as buttons in the panel, while it is asked.
  let asked = null;
  function ask(answers) {
    if (asked) asked.remove();
    asked = null;
    const side = document.getElementById('side');
    if (!side || !answers.length) return;
    asked = document.createElement('p');
    asked.className = 'ask';
    for (const [label, then] of answers) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', (e) => { e.stopPropagation(); then(); });
      asked.appendChild(b);
    }
    side.prepend(asked);
  }
  // The 40-character field. The characters come through a text input that
  // the page keeps out of sight, so that a phone's keyboard comes up too:
  // small letters become capitals and only plain ASCII is kept, as in the
  // reader's field.
  function askText(types) {
    dialogTap = null;
    ask([]);
    blank(18, 21, 21, 80, 0);
    put(18, 21, 'Search for: ', 0x03);
    put(18, 33, kShade.repeat(kFieldLength), 0x0B);
    const form = document.createElement('form');
    form.id = 'field';
    form.setAttribute('role', 'search');
    const label = document.createElement('label');
    label.className = 'sr';
    label.htmlFor = 'field-text';
    label.textContent = 'Search for';
    const input = document.createElement('input');
    Object.assign(input, { id: 'field-text', autocomplete: 'off', spellcheck: false, maxLength: kFieldLength });
    input.setAttribute('autocapitalize', 'characters');
    form.append(label, input);
    body.appendChild(form);
    input.focus({ preventScroll: true });
    // The keyboard that comes up takes rows of the window: the screen is
    // fitted again and kept in view.
    afterFit = () => { if (document.activeElement === input) screen.scrollIntoView({ block: 'nearest' }); };
    let text = '';
    const draw = () => {
      const typed = Array.from(input.value).filter((c) => c >= ' ' && c <= '~')
        .map((c) => (c >= 'a' && c <= 'z' ? c.toUpperCase() : c)).join('').slice(0, kFieldLength);
      if (typed !== input.value) input.value = typed;
      text = typed;
      put(18, 33, text + kShade.repeat(kFieldLength - text.length), 0x0B);
    };
    // The typed characters stay; the rest of the field is blanked.
    const finish = () => {
      dialog = null;
      afterFit = () => {};
      form.remove();
      put(18, 33 + text.length, ' '.repeat(kFieldLength - text.length), 0x0B);
    };
    input.addEventListener('input', draw);
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      finish();
      withBookText(() => searched(text, types, findHits(text, types)));
    });
    dialog = (key) => {
      if (key === 'Escape') {
        finish();
        go(body.dataset.contents, { j: null });
      } else if (key === 'Enter') {
        form.requestSubmit();
      } else if (key === 'ArrowLeft') {
        input.value = input.value.slice(0, -1);
        draw();
      } else {
        // Characters and Backspace edit the input itself.
        if (document.activeElement !== input) input.focus({ preventScroll: true });
        return false;
      }
      return true;
    };
  }
  function searched(text, types, hits) {
    if (hits.length) {
      location.href = pageFile(hits[0]) + '#' +
        new URLSearchParams({ q: text, t: types, h: String(hits[0]), j: '1' }).toString();
      return;
    }
    // No page: the notice blinks for five seconds (a key ends it), and the
    // search remembered before is gone.
    put(23, 30, '  No Matches Found  ', 0xCE);
    const original = document.getElementById('plain');
    let done = false;
    const end = () => {
      if (done) return;
      done = true;
      dialog = null;
      blank(18, 20, 23, 80, 0);
      if (original) replaceRows(24, original.innerHTML);
      put(18, 21, 'Press ', 0x07); put(18, 27, '\u25C4\u2500\u2518', 0x0F);
      put(18, 30, ' to search again.', 0x07);
      if (searching) history.replaceState(null, '', thisFile());
      state.q = null;
    };
    dialog = () => { end(); return true; };
    setTimeout(end, 5000);
  }

  // --- A book page.
  function pageAction(action) {
    const d = body.dataset;
    switch (action) {
      case 'next': go(d.next, { j: null }); break;
      case 'prev': go(d.prev, { j: null }); break;
      case 'menu': go(d.menu, { j: null }); break;
      case 'contents': go(d.contents, { j: null }); break;
      case 'quit': location.href = 'index.html'; break;
      case 'print': print(); break;
      case 'find': findNext(); break;
      case 'enter':
        if (d.type !== 'I' || !d.enter) break;
        if (d.enter === 'search') startSearch();
        else if (d.enter === 'alert') showAlert(document.getElementById('enter-alert').innerHTML);
        else go(d.enter, { j: null, from: thisFile() });
        break;
    }
  }
  const kPageKeys = {
    PageDown: 'next', ' ': 'next', ArrowDown: 'next', F2: 'next',
    PageUp: 'prev', ArrowUp: 'prev', F1: 'prev',
    Escape: 'menu', Backspace: 'menu', ArrowLeft: 'menu', F3: 'menu',
    Home: 'contents', F4: 'contents', End: 'quit', Enter: 'enter', '*': 'print', '+': 'find',
  };
  // A key that is no command: the alert on the message line, for two
  // seconds that a key ends (that key is used up), then the message again.
  let alerting = null;
  function showAlert(row) {
    if (!row) return;
    const message = rowsOf()[23].outerHTML;
    replaceRows(24, row);
    let timer = 0;
    alerting = () => {
      clearTimeout(timer);
      alerting = null;
      replaceRows(24, message);
    };
    timer = setTimeout(alerting, 2000);
  }
  function pageKey(key) {
    // The kind is where the type first occurs in "TSI": an empty type is a
    // text page; any other type stops the reader, and no key acts.
    const kind = 'TSI'.indexOf(body.dataset.type);
    if (kind < 0) return false;
    // "+" is a command only once a search has found a page.
    if (kPageKeys[key] && (key !== '+' || searching)) { pageAction(kPageKeys[key]); return true; }
    if (key.length !== 1) return false;
    if (kind !== 1) { showAlert((window.larderAlerts || {}).text); return true; }
    // A small letter counts as its capital.
    const letter = String.fromCharCode(key.charCodeAt(0) & 223);
    for (const choice of (body.dataset.choices || '').split(' ')) {
      if (choice && choice[0] === letter) { go(choice.slice(2), { j: null }); return true; }
    }
    showAlert((window.larderAlerts || {}).menu);
    return true;
  }

  // --- A document in the viewer's look: the window scrolls by rows.
  const kStep = 18;
  function docSetUp() {
    const win = document.getElementById('window');
    const rows = win.children;
    const n = Number(body.dataset.lines);
    // The rows' height follows the screen's size.
    const rowHeight = () => (rows.length ? rows[0].getBoundingClientRect().height : 20) || 20;
    const top = () => Math.round(win.scrollTop / rowHeight());
    const scrollTo = (t) => { win.scrollTop = t * rowHeight(); };
    const show = (t) => scrollTo(Math.max(0, Math.min(t, n - kStep)));
    // Only a page of the site is gone back to, whatever the address says.
    const from = /^[a-z0-9][a-z0-9-]*\.html$/.test(state.from) ? state.from : body.dataset.back;
    const back = () => { location.href = from + fragment({ from: null, line: null }); };
    // The first line in view is kept in the address, for a reload, Back and
    // Forward, and a bookmark; the view stays on it when the screen is fitted
    // again.
    let kept = Math.max(0, state.line - 1);
    scrollTo(kept);
    let timer = 0;
    win.addEventListener('scroll', () => {
      kept = top();
      clearTimeout(timer);
      timer = setTimeout(() => {
        history.replaceState(null, '', fragment({ from: state.from || null, line: String(kept + 1) }));
      }, 150);
    });
    afterFit = () => scrollTo(kept);
    const actions = {
      pgup: () => { if (top() > 0) show(top() - kStep); },
      pgdn: () => show(top() + kStep),
      space: () => { if (top() < n - kStep) show(top() + kStep); },
      up: () => { if (top() > 0) scrollTo(top() - 1); },
      down: () => { if (top() + 19 < n) scrollTo(top() + 1); },
      home: () => show(0),
      end: () => show(top() + 1),
      back, print: () => print(),
    };
    const keys = {
      PageUp: 'pgup', F1: 'pgup', 1: 'pgup', PageDown: 'pgdn', F2: 'pgdn', 2: 'pgdn',
      ' ': 'space', ArrowUp: 'up', ArrowDown: 'down', Home: 'home', End: 'end',
      Escape: 'back', F8: 'back', '*': 'print', F6: 'print',
    };
    return { key: (k) => { if (!keys[k]) return false; actions[keys[k]](); return true; }, actions };
  }

  // --- Wiring.
  let handleKey = () => false;
  let act = () => {};
  if (body.classList.contains('page')) {
    // The bars as they are while a search is remembered; the page's own
    // are kept for the end of a search that found nothing.
    const plain = document.createElement('template');
    plain.id = 'plain';
    plain.innerHTML = rowsOf()[23].outerHTML + rowsOf()[24].outerHTML;
    body.appendChild(plain);
    if (searching && state.j) useTemplate('found', 24);
    else if (searching) useTemplate('find', 25);
    if (searching) showFound();
    handleKey = (k) => {
      if (dialog) return dialog(k);
      if (alerting && (k.length === 1 || kPageKeys[k])) { alerting(); return true; }
      return pageKey(k);
    };
    act = (a) => { if (!dialog) pageAction(a); };
  } else if (body.classList.contains('doc')) {
    const doc = docSetUp();
    handleKey = doc.key;
    act = (a) => { if (doc.actions[a]) doc.actions[a](); };
  } else if (body.classList.contains('opening')) {
    // Any key, a click or a minute goes on to the book's first page.
    const first = () => { location.href = body.dataset.first; };
    // Tab still moves between the links.
    handleKey = (k) => { if (k === 'Tab' || k === 'Shift') return false; first(); return true; };
    screen.addEventListener('click', first);
    setTimeout(first, 60000);
  }

  // A key goes to the reader's commands, except Enter (and Space) on a link
  // or a button that has the focus, which works it.
  addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    const control = e.target instanceof Element && !dialog ? e.target.closest('a, button') : null;
    if (control && (e.key === 'Enter' || (e.key === ' ' && !control.hasAttribute('href')))) {
      if (control.hasAttribute('href') || control.tagName === 'BUTTON') return;  // the browser clicks it
      e.preventDefault();
      control.click();
      return;
    }
    if (handleKey(e.key)) e.preventDefault();
  });
  // A click on a link: the reader's action, or the link with the search
  // remembered. A click with a modifier or another button is the
  // browser's (a new tab or window, on the plain address).
  document.addEventListener('click', (e) => {
    if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
    if (dialogTap && screen.contains(e.target)) {
      const row = e.target.closest('.r');
      if (row) dialogTap(rowsOf().indexOf(row) + 1);
      return;
    }
    const a = e.target.closest('a, button');
    if (!a || !(screen.contains(a) || a.closest('#side'))) return;
    if (a.dataset.action) { e.preventDefault(); act(a.dataset.action); return; }
    if (a.hasAttribute('href')) { e.preventDefault(); go(a.getAttribute('href'), { j: null }); }
  });
})();
