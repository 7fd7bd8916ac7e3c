'use strict';
// The waiter's and the kitchen's page. Everything comes from the counter PC that served it; texts
// from the database are only ever set as text, never as markup.

const state = { me: null, floor: null, table: null, category: null, cart: [], sendKey: null, staffId: null, socket: null };
const $ = (id) => document.getElementById(id);

function el(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function show(view) {
  for (const section of document.querySelectorAll('.view')) section.classList.add('hidden');
  $(view).classList.remove('hidden');
}

let messageTimer = null;
function say(text, isError) {
  const box = $('message');
  box.textContent = text;
  box.classList.toggle('error', !!isError);
  box.classList.remove('hidden');
  clearTimeout(messageTimer);
  messageTimer = setTimeout(() => box.classList.add('hidden'), 4000);
}

async function api(path, body) {
  const options = body === undefined ? {} : {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  };
  let response;
  try {
    response = await fetch(path, { credentials: 'same-origin', ...options });
  } catch (e) {
    return { ok: false, status: 0, data: { error: 'ເຊື່ອມຕໍ່ເຄື່ອງໜ້າຮ້ານບໍ່ໄດ້ ກະລຸນາລອງໃໝ່' } };
  }
  let data = {};
  try { data = await response.json(); } catch (e) { data = {}; }
  return { ok: response.ok, status: response.status, data };
}

function money(value) {
  return Math.trunc(value).toLocaleString('en-US') + ' ກີບ';
}

function randomKey() {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// ---- start, pairing, sign-in ----

async function start() {
  const match = location.hash.match(/^#pair=([A-Za-z0-9_-]+)$/);
  if (match) {
    history.replaceState(null, '', '/');
    const paired = await api('/api/pair', { code: match[1] });
    if (!paired.ok) say(paired.data.error || 'ເຊື່ອມຕໍ່ບໍ່ສຳເລັດ', true);
  }
  await route();
}

async function route() {
  const me = await api('/api/me');
  if (me.status === 401) {
    state.me = null;
    $('who').textContent = '';
    $('signout').classList.add('hidden');
    show('view-pair');
    return;
  }
  if (!me.ok) { say(me.data.error || 'ເຊື່ອມຕໍ່ບໍ່ໄດ້', true); return; }
  state.me = me.data;
  openSocket();
  if (me.data.role === 'kitchen') {
    $('title').textContent = 'ຄົວ';
    $('who').textContent = me.data.name;
    show('view-kitchen');
    loadTickets();
    return;
  }
  if (!me.data.waiter) {
    $('who').textContent = me.data.name;
    $('signout').classList.add('hidden');
    renderStaff(me.data.staff || []);
    show('view-signin');
    return;
  }
  $('who').textContent = me.data.waiter;
  $('signout').classList.remove('hidden');
  await loadFloor();
  show(state.table ? 'view-order' : 'view-tables');
}

function renderStaff(staff) {
  const box = $('staff');
  box.replaceChildren();
  for (const person of staff) {
    const button = el('button', 'person', person.name);
    button.type = 'button';
    button.setAttribute('aria-label', person.name);
    button.addEventListener('click', () => {
      state.staffId = person.id;
      for (const other of box.children) other.classList.remove('selected');
      button.classList.add('selected');
      $('pin').focus();
    });
    box.append(button);
  }
  if (staff.length === 1) box.firstChild.click();
}

$('pair-go').addEventListener('click', async () => {
  const result = await api('/api/pair', { code: $('pair-code').value.trim() });
  if (!result.ok) { say(result.data.error || 'ລະຫັດບໍ່ຖືກ', true); return; }
  $('pair-code').value = '';
  await route();
});

$('signin-go').addEventListener('click', async () => {
  if (!state.staffId) { say('ກະລຸນາເລືອກຊື່ຂອງທ່ານ', true); return; }
  const result = await api('/api/signin', { userId: state.staffId, pin: $('pin').value });
  $('pin').value = '';
  if (!result.ok) { say(result.data.error || 'PIN ບໍ່ຖືກຕ້ອງ', true); return; }
  await route();
});

$('signout').addEventListener('click', async () => {
  await api('/api/signout', {});
  state.table = null;
  state.cart = [];
  await route();
});

// ---- the waiter's floor and order ----

async function loadFloor() {
  const floor = await api('/api/floor');
  if (floor.status === 401) { await route(); return; }
  if (!floor.ok) { say(floor.data.error || 'ໂຫຼດບໍ່ໄດ້', true); return; }
  state.floor = floor.data;
  if (state.category === null && floor.data.categories.length) state.category = floor.data.categories[0].id;
  renderTables();
  renderMenu();
  renderCart();
}

function renderTables() {
  const box = $('tables');
  box.replaceChildren();
  for (const table of state.floor.tables) {
    const button = el('button', 'table ' + (table.occupied ? 'occupied' : 'free'), table.number);
    button.type = 'button';
    button.dataset.table = table.number;
    button.append(el('small', '', table.occupied ? 'ມີລູກຄ້າ' : 'ວ່າງ'));
    button.setAttribute('aria-label', 'ໂຕະ ' + table.number);
    button.addEventListener('click', () => openTable(table));
    box.append(button);
  }
}

function openTable(table) {
  if (!state.table || state.table.id !== table.id) {
    state.cart = [];
    state.sendKey = null;
  }
  state.table = table;
  $('order-title').textContent = 'ໂຕະ ' + table.number;
  renderMenu();
  renderCart();
  show('view-order');
}

$('back').addEventListener('click', () => { show('view-tables'); loadFloor(); });

function renderMenu() {
  if (!state.floor) return;
  const chips = $('categories');
  chips.replaceChildren();
  for (const category of state.floor.categories) {
    const chip = el('button', category.id === state.category ? 'selected' : '', category.name);
    chip.type = 'button';
    chip.addEventListener('click', () => { state.category = category.id; renderMenu(); });
    chips.append(chip);
  }
  const box = $('items');
  box.replaceChildren();
  for (const item of state.floor.items.filter((i) => i.categoryId === state.category)) {
    const button = el('button', 'item', item.name);
    button.type = 'button';
    button.dataset.item = item.id;
    button.append(el('small', '', item.available ? money(item.price) : 'ໝົດ'));
    button.disabled = !item.available;
    button.addEventListener('click', () => addToCart(item));
    box.append(button);
  }
}

function addToCart(item) {
  state.sendKey = null; // another cart is another send
  const line = state.cart.find((l) => l.item.id === item.id && !l.note);
  if (line) line.quantity = Math.min(line.quantity + 1, state.floor.maxQuantity);
  else state.cart.push({ item, quantity: 1, note: '' });
  renderCart();
}

function renderCart() {
  const box = $('cart');
  box.replaceChildren();
  state.cart.forEach((line, index) => {
    const row = el('div', 'cartline');
    const top = el('div', 'row');
    top.append(el('span', 'name', line.item.name));
    const minus = el('button', 'qty', '−');
    minus.type = 'button';
    minus.setAttribute('aria-label', 'ລົດ ' + line.item.name);
    minus.addEventListener('click', () => {
      state.sendKey = null;
      line.quantity -= 1;
      if (line.quantity < 1) state.cart.splice(index, 1);
      renderCart();
    });
    const plus = el('button', 'qty', '+');
    plus.type = 'button';
    plus.setAttribute('aria-label', 'ເພີ່ມ ' + line.item.name);
    plus.addEventListener('click', () => {
      state.sendKey = null;
      line.quantity = Math.min(line.quantity + 1, state.floor.maxQuantity);
      renderCart();
    });
    top.append(minus, el('span', 'count', String(line.quantity)), plus);
    const note = el('input');
    note.placeholder = 'ໝາຍເຫດ';
    note.maxLength = state.floor.maxNote;
    note.value = line.note;
    note.setAttribute('aria-label', 'ໝາຍເຫດ ' + line.item.name);
    note.addEventListener('input', () => { state.sendKey = null; line.note = note.value; });
    row.append(top, note);
    box.append(row);
  });
  if (!state.cart.length) box.append(el('p', 'muted', 'ຍັງບໍ່ມີລາຍການ'));
  $('send').disabled = !state.cart.length;
}

$('send').addEventListener('click', async () => {
  if (!state.cart.length || !state.table) return;
  // The same key until the send is answered: a send repeated after a dropped connection finds
  // the order the first one stored instead of making a second.
  if (!state.sendKey) state.sendKey = randomKey();
  const button = $('send');
  button.disabled = true;
  const result = await api('/api/orders', {
    key: state.sendKey,
    tableId: state.table.id,
    lines: state.cart.map((l) => ({ itemId: l.item.id, quantity: l.quantity, note: l.note })),
  });
  button.disabled = false;
  if (!result.ok) {
    if (result.status !== 0) state.sendKey = null;
    say(result.data.error || 'ສົ່ງບໍ່ສຳເລັດ', true);
    if (result.status === 401) await route();
    return;
  }
  const failures = result.data.printFailures || [];
  say('ສົ່ງແລ້ວ #' + result.data.orderNumber + (failures.length ? ' — ' + failures.join(', ') : ''), failures.length > 0);
  state.cart = [];
  state.sendKey = null;
  state.table = null;
  await loadFloor();
  show('view-tables');
});

// ---- the kitchen ----

async function loadTickets() {
  const result = await api('/api/kitchen');
  if (result.status === 401) { await route(); return; }
  if (result.ok) renderTickets(result.data.tickets);
}

function renderTickets(tickets) {
  const box = $('tickets');
  box.replaceChildren();
  $('no-tickets').classList.toggle('hidden', tickets.length > 0);
  for (const ticket of tickets) {
    const card = el('button', 'ticket');
    card.type = 'button';
    card.dataset.order = ticket.orderNumber;
    const head = el('header');
    head.append(el('span', '', ticket.table ? 'ໂຕະ ' + ticket.table : 'ກັບບ້ານ'), el('span', '', ticket.time));
    card.append(head, el('div', 'meta', '#' + ticket.orderNumber));
    const list = el('ul');
    for (const line of ticket.lines) {
      const item = el('li', '', line.quantity + ' × ' + line.name);
      if (line.note) item.append(el('span', 'note', line.note));
      list.append(item);
    }
    card.append(list, el('span', 'done', 'ແຕະເມື່ອແລ້ວ'));
    card.addEventListener('click', async () => {
      card.disabled = true;
      const result = await api('/api/kitchen/ready', { orderId: ticket.orderId, version: ticket.version });
      if (!result.ok) say(result.data.error || 'ບໍ່ສຳເລັດ', true);
      loadTickets();
    });
    box.append(card);
  }
}

function openSocket() {
  if (state.socket) return;
  const socket = new WebSocket('ws://' + location.host + '/ws');
  state.socket = socket;
  socket.addEventListener('message', (event) => {
    let message = {};
    try { message = JSON.parse(event.data); } catch (e) { return; }
    if (message.type === 'tickets' && state.me && state.me.role === 'kitchen') renderTickets(message.tickets);
    if (message.type === 'floor' && state.me && state.me.role === 'waiter' && state.me.waiter) loadFloor();
  });
  socket.addEventListener('close', (event) => {
    state.socket = null;
    if (event.code === 1008) { route(); return; } // revoked or no longer paired
    setTimeout(() => { if (state.me) openSocket(); }, 2000);
  });
}

start();
