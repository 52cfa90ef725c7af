// The page's store: a best score kept against what the storage holds, read by the desktop's rule,
// and two tabs of the site ending their games at the same moment.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { onSite, open, click, print, teachPlayer } = require("./support");

const site = onSite();
const key = "Orvane/KernoBrevo/HiScoreA";
const stored = (page) => page.evaluate((k) => localStorage.getItem(k), key);
const state = async (page, name) => Number(new RegExp(`\\b${name}=(-?\\d+)`).exec(await print(page, "state"))[1]);

// A game of GAME A on the page's virtual clock: the player plays for `ms`, then lets the notes
// fall until the third miss; it stops just before the game over stores the score.
async function playToTheEnd(page, ms) {
  // A tab behind another draws no frames, and a click waits for one.
  await page.bringToFront();
  await click(page, "gamea");
  await teachPlayer(page);
  const ended = await page.evaluate((ms) => {
    for (let t = 0; t < ms; t += 100) {
      kbTest.wait(100);
      kbPlayerStep();
    }
    // A stroke still held is let go, as the player would.
    if (window.kbPlayerStrikes) kbPlayerStep();
    for (let t = 0; t < 600000; t += 10) {
      if (/TimerOver=on/.test(kbTest.print("timers"))) return true;
      kbTest.wait(10);
    }
    return false;
  }, ms);
  assert.ok(ended, "the game did not end");
}
// The game over itself (TimerOver's run), and the lock's turn.
async function endGame(page) {
  await page.evaluate(() => kbTest.wait(5000));
  await page.evaluate(() => navigator.locks ? navigator.locks.request("Orvane/KernoBrevo/store", () => {}) : null);
}

test("a game that beats the stored best stores its score; one that does not, leaves it", async () => {
  await site.onPage(`${site.server.url}?test`, {}, async (page) => {
    // What was stored, and what is left (null: the game's score); the blanks around a number are
    // no part of it, as in the desktop's file.
    for (const [before, after] of [["3", null], ["999", "999"], [" 999\t", " 999\t"], ["-5", null], ["12x", null],
                                   ["+999", null]]) {
      await page.evaluate((k, v) => localStorage.setItem(k, v), key, before);
      await page.reload();
      await page.waitForSelector("html[data-ready]");
      await page.select("#sound", await page.$eval("#sound", (s) => [...s.options].find((o) => o.text === "(no sound)").value));
      await page.click("#play");
      await page.evaluate(() => kbTest.clock(10, 0, 0, 0));
      await playToTheEnd(page, 60000);
      const score = await state(page, "Score");
      assert.ok(score > 3, `the player scored ${score}`);
      await endGame(page);
      assert.equal(await stored(page), after ?? String(score), `stored ${before}`);
      assert.equal(await state(page, "HiScoreA"), after === null ? score : Number(after.trim()), `stored ${before}`);
    }
  });
});

// Two tabs end their games at one moment, each with a score above the stored best: whichever
// stores last, the higher stays. Each tab reads its own view of the storage, which the other's
// write reaches only once the browser has passed it on. With `withoutLocks`, the tabs have no
// Web Locks, as in an older browser: the test shows it can fail.
async function twoTabRounds(rounds, withoutLocks = false) {
  const context = await site.chromium.createBrowserContext();
  try {
    const setup = withoutLocks ? () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined }) : null;
    const tabs = [];
    for (let i = 0; i < 2; ++i) tabs.push(await open(context, `${site.server.url}?test`, { setup }));
    for (const tab of tabs) {
      await tab.bringToFront();
      await tab.select("#sound", await tab.$eval("#sound", (s) => [...s.options].find((o) => o.text === "(no sound)").value));
      await tab.click("#play");
      await tab.evaluate(() => kbTest.clock(10, 0, 0, 0));
    }
    let lost = 0;
    let raced = 0;
    for (let round = 0; round < rounds; ++round) {
      // The menu's Reset Hiscores in each tab, so that both games over store their scores.
      for (const tab of tabs) await tab.evaluate(() => document.querySelector('[data-item="hiscore"]').click());
      const scores = [];
      for (const [i, tab] of tabs.entries()) {
        await tab.evaluate(() => kbTest.wait(3000));
        await playToTheEnd(tab, 16000 + 9000 * ((round + i) % 2) + 1000 * (round % 5));
        scores.push(await state(tab, "Score"));
      }
      await Promise.all(tabs.map((tab) => tab.evaluate(() => kbTest.wait(5000))));
      await Promise.all(tabs.map((tab) => tab.evaluate(() => navigator.locks ? navigator.locks.request("Orvane/KernoBrevo/store", () => {}) : null)));
      // What the last writer stored has reached both tabs by the time the lock is free again.
      const kept = Number(await stored(tabs[0]));
      if (scores[0] !== scores[1]) ++raced;
      if (kept !== Math.max(...scores)) ++lost;
    }
    return { lost, raced };
  } finally {
    await context.close();
  }
}

test("two tabs ending their games at one moment keep the higher best: 0 lost in 100 rounds", async () => {
  const { lost, raced } = await twoTabRounds(100);
  assert.ok(raced >= 50, `only ${raced} rounds with two different scores`);
  assert.equal(lost, 0);
});
