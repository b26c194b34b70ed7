'use strict';
const sheet = document.getElementById('sheet');
const list = document.getElementById('diagnostics');
let shown = Number(document.body.dataset.version);
let chosen = null;
function point(li) {
  const svg = sheet.querySelector('svg');
  list.querySelectorAll('li.selected').forEach(e => e.classList.remove('selected'));
  if (svg) {
    svg.querySelectorAll('.hl').forEach(e => e.classList.remove('hl'));
    const old = svg.getElementById('marker');
    if (old) old.remove();
  }
  chosen = li ? li.dataset.key : null;
  if (!li) return;
  li.classList.add('selected');
  if (!svg || li.dataset.m === undefined) return;
  const m = Number(li.dataset.m), a = sheet.dataset;
  svg.querySelectorAll('g[data-m]').forEach(g => {
    if (Math.abs(Number(g.dataset.m) - m) <= 50) g.classList.add('hl');
  });
  const x = String(Number(a.x0) + m / Number(a.length) * (Number(a.x1) - Number(a.x0)));
  const line = document.createElementNS('http://www.w3.org/2000/svg', 'line');
  line.id = 'marker';
  for (const [k, v] of [['x1', x], ['x2', x], ['y1', a.y0], ['y2', a.y1]]) line.setAttribute(k, v);
  svg.appendChild(line);
}
list.addEventListener('click', e => point(e.target.closest('li')));
function apply(view) {
  if (view.version <= shown) return;
  shown = view.version;
  const x = window.scrollX, y = window.scrollY;
  document.getElementById('summary').textContent = view.summary;
  document.getElementById('notice').textContent = view.notice;
  sheet.innerHTML = view.sheet;
  for (const k of ['x0', 'x1', 'length', 'y0', 'y1']) sheet.dataset[k] = view.axis[k];
  list.innerHTML = view.diagnostics;
  document.body.dataset.version = String(shown);
  point(chosen === null ? null : list.querySelector(`li[data-key="${CSS.escape(chosen)}"]`));
  window.scrollTo(x, y);
}
const stream = new EventSource('events');
stream.onmessage = e => apply(JSON.parse(e.data));
stream.onerror = () => {
  document.getElementById('notice').textContent = 'The server does not answer; the page shows the last view.';
};
