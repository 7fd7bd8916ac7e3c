// A waiter pairs a phone, signs in with a PIN and sends an order for table 3; the counter's database
// holds it and its overview shows table 3 occupied; the kitchen screen shows the ticket live, marks it
// done, and the counter's table dialog shows the line ready. Real chromium, real server on 127.0.0.1.
// Usage: node floor.test.mjs LAN_TEST_SERVER SCREENSHOT_DIR
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { createInterface } from 'node:readline';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

const [serverPath, shotDir] = process.argv.slice(2);
mkdirSync(shotDir, { recursive: true });

const server = spawn(serverPath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = createInterface({ input: server.stdout });
const waiting = [];
lines.on('line', (line) => { if (line.startsWith('{')) waiting.shift()?.(JSON.parse(line)); });
const next = () => new Promise((resolve) => waiting.push(resolve));
const ask = (command) => { const answer = next(); server.stdin.write(command + '\n'); return answer; };

const { port } = await next();
const base = `http://127.0.0.1:${port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});

try {
  // The kitchen screen first, so the ticket has to arrive over its WebSocket.
  const kitchenContext = await browser.createBrowserContext();
  const kitchen = await kitchenContext.newPage();
  kitchen.on('console', (m) => console.log('kitchen page:', m.text()));
  await kitchen.setViewport({ width: 1280, height: 800 });
  const kitchenPairing = await ask('pair kitchen');
  await kitchen.goto(`${base}/`);
  await kitchen.waitForSelector('#view-pair:not(.hidden)');
  await kitchen.type('#pair-code', kitchenPairing.code);
  await kitchen.click('#pair-go');
  await kitchen.waitForSelector('#view-kitchen:not(.hidden)');
  const cookies = await kitchenContext.cookies(base);
  const deviceCookie = cookies.find((c) => c.name === 'zolvo_device');
  assert.ok(deviceCookie && deviceCookie.httpOnly && deviceCookie.sameSite === 'Strict', 'device cookie HttpOnly, Strict');
  assert.equal(await kitchen.evaluate(() => document.cookie), '', 'the page script cannot read the token');

  // The waiter's phone pairs from the QR link, then signs in with the PIN.
  const waiterContext = await browser.createBrowserContext();
  const phone = await waiterContext.newPage();
  await phone.setViewport({ width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await ask('pin');
  const waiterPairing = await ask('pair waiter');
  await phone.goto(`${base}/#pair=${waiterPairing.secret}`);
  await phone.waitForSelector('#view-signin:not(.hidden) #staff button');
  assert.equal(await phone.evaluate(() => location.hash), '', 'the secret leaves the address bar');
  await phone.click('#staff button');
  await phone.type('#pin', '2468');
  await phone.click('#signin-go');
  await phone.waitForSelector('#view-tables:not(.hidden) [data-table="3"]');
  await phone.click('[data-table="3"]');
  await phone.waitForSelector('#view-order:not(.hidden) #categories button');
  // Food goes to the kitchen (drinks are made at the counter): the second category of the menu.
  await phone.click('#categories button:nth-child(2)');
  await phone.waitForSelector('#items button.item:not([disabled])');
  const itemName = await phone.$eval('#items button.item:not([disabled])', (b) => b.firstChild.textContent);
  await phone.click('#items button.item:not([disabled])');
  await phone.click('#cart .qty[aria-label^="ເພີ່ມ"]');
  await phone.type('#cart input', 'ບໍ່ເຜັດ');
  await phone.screenshot({ path: `${shotDir}/waiter-360x740.png` });

  const sentAt = Date.now();
  await phone.click('#send');
  await phone.waitForSelector('#message:not(.hidden)');
  await phone.waitForSelector('#view-tables:not(.hidden)');

  // The counter's database and overview.
  const dialog = await ask('dialog 3');
  assert.equal(dialog.lines.length, 1);
  assert.equal(dialog.lines[0].name, itemName);
  assert.equal(dialog.lines[0].quantity, 2);
  assert.equal(dialog.lines[0].note, 'ບໍ່ເຜັດ');
  assert.equal(dialog.lines[0].kitchenStatus, 'new');
  const overview = await ask('overview');
  assert.ok(overview.tables.find((t) => t.number === '3').occupied, 'table 3 occupied on the counter');
  await phone.waitForSelector('[data-table="3"].occupied');

  // The kitchen screen got the ticket over its socket, within a second.
  await kitchen.waitForSelector('.ticket', { timeout: 1000 });
  console.log(`ticket on the kitchen screen ${Date.now() - sentAt} ms after the tap`);
  const ticketText = await kitchen.$eval('.ticket', (t) => t.textContent);
  assert.ok(ticketText.includes('ໂຕະ 3') && ticketText.includes(itemName) && ticketText.includes('ບໍ່ເຜັດ'), ticketText);
  await kitchen.screenshot({ path: `${shotDir}/kitchen-1280x800.png` });

  await kitchen.click('.ticket');
  await kitchen.waitForSelector('#no-tickets:not(.hidden)');
  const after = await ask('dialog 3');
  assert.equal(after.lines[0].kitchenStatus, 'ready', 'the counter dialog shows the line ready');
  console.log('floor page: pair, sign in, send, kitchen ticket, ready — all passed');
} finally {
  await browser.close();
  server.stdin.end();
  server.kill();
}
