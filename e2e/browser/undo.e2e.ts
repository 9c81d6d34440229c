// Undo and redo as a user meets them in the built page against the local
// stand-in: the name's step in the order it was made, redo kept across a
// visit to a field, the first step after the workspace opens, and long random
// sequences of edits made through the screen.
import { readFile } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { openLocalWorkspace, usePageAgainstBackend } from './page-harness';
import { seededRandom } from '../../ui/core/shortcut-file/fixtures';

const harness = usePageAgainstBackend();

/** What the screen shows of the project: the name field, the settings and every card's fields. */
function shown(page: Page) {
  return page.evaluate(() => ({
    name: document.querySelector<HTMLInputElement>('#shortcut-name')!.value,
    inputType: document.querySelector<HTMLSelectElement>('#workflow-input-type')!.value,
    shareSheet: document.querySelector<HTMLSelectElement>('#workflow-share-sheet')!.value,
    cards: [...document.querySelectorAll('.action-card')].map((card) => ({
      title: card.querySelector('.action-card-title strong')?.textContent,
      fields: [...card.querySelectorAll<HTMLInputElement>('[data-action-field]')].map(
        (field) => `${field.dataset.actionField}=${field.value}`,
      ),
    })),
  }));
}

type Shown = Awaited<ReturnType<typeof shown>>;

const cardCount = (page: Page) => page.locator('.action-card').count();
const undoEnabled = async (page: Page) => !(await page.locator('#undo-button').isDisabled());
const redoEnabled = async (page: Page) => !(await page.locator('#redo-button').isDisabled());

async function addAction(page: Page, kind: string): Promise<void> {
  await page.selectOption('#new-action-kind', kind);
  await page.click('#add-action-button');
}

/** Leaves whatever field has the focus by clicking text that takes none. */
const clickAway = (page: Page) => page.click('p.lead');

async function rename(page: Page, name: string): Promise<void> {
  await page.fill('#shortcut-name', name);
  await clickAway(page);
}

/** The exported project file's bytes; export takes nothing from the screen that is not a step. */
async function exported(page: Page): Promise<string> {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click('#export-project-button'),
  ]);
  return readFile((await download.path())!, 'utf8');
}

describe('undo and redo in the workspace', () => {
  test('a rename is a step in the order it was made, and redo follows the same order', async () => {
    const page = await openLocalWorkspace(harness);
    const initial = await shown(page);
    await rename(page, 'Renamed');
    const renamed = await shown(page);
    await addAction(page, 'comment');
    const added = await shown(page);
    await page.click('#undo-button');
    expect(await shown(page)).toEqual(renamed);
    await page.click('#undo-button');
    expect(await shown(page)).toEqual(initial);
    expect(await undoEnabled(page)).toBe(false);
    await page.click('#redo-button');
    expect(await shown(page)).toEqual(renamed);
    await page.click('#redo-button');
    expect(await shown(page)).toEqual(added);
    await page.context().close();
  });

  test('a visit to a field that changes nothing keeps the redo steps', async () => {
    const page = await openLocalWorkspace(harness);
    const initial = await shown(page);
    await addAction(page, 'comment');
    const added = await shown(page);
    await clickAway(page);
    await page.keyboard.press('Control+z');
    expect(await shown(page)).toEqual(initial);
    // Into the name field and out again, then into a card's field and out.
    await page.click('#shortcut-name');
    await clickAway(page);
    await page.click('[data-action-field]');
    await clickAway(page);
    // A name typed back to what it was is no change either.
    await page.fill('#shortcut-name', `${initial.name} `);
    await clickAway(page);
    expect(await redoEnabled(page)).toBe(true);
    await page.keyboard.press('Control+y');
    expect(await shown(page)).toEqual(added);
    await page.context().close();
  });

  test.each([
    ['typing at the end of the first card', 'type'],
    ['a select changed', 'select'],
  ])('the first step right after the workspace opens is kept: %s', async (_, how) => {
    const page = await openLocalWorkspace(harness);
    const initial = await shown(page);
    if (how === 'type') {
      const field = page.locator('textarea[data-action-field], input[data-action-field]').first();
      await field.click();
      await page.keyboard.press('End');
      await page.keyboard.type(' abc');
    } else {
      await page.selectOption('#workflow-input-type', 'Text');
    }
    await clickAway(page);
    expect(await shown(page)).not.toEqual(initial);
    await page.click('#undo-button');
    expect(await shown(page)).toEqual(initial);
    await page.context().close();
  });
});

/** One thing a user does: true when it made one step, false when it made none. */
type Edit = (page: Page, random: () => number) => Promise<boolean>;

const pickIndex = (random: () => number, count: number) => Math.floor(random() * count);

const EDITS: Record<string, Edit> = {
  add: async (page, random) => {
    const kinds = await page.$$eval('#new-action-kind option', (options) =>
      options.map((option) => (option as HTMLOptionElement).value),
    );
    await addAction(page, kinds[pickIndex(random, kinds.length)]);
    return true;
  },
  remove: async (page, random) => {
    const count = await cardCount(page);
    if (count === 0) return false;
    await page.locator('[aria-label="Remove action"]').nth(pickIndex(random, count)).click();
    return true;
  },
  move: async (page, random) => {
    const count = await cardCount(page);
    if (count < 2) return false;
    await page
      .locator('[aria-label="Move action down"]')
      .nth(pickIndex(random, count - 1))
      .click();
    return true;
  },
  type: async (page, random) => {
    const fields = page.locator('input[data-action-field], textarea[data-action-field]');
    const count = await fields.count();
    if (count === 0) return false;
    await fields.nth(pickIndex(random, count)).click();
    await page.keyboard.press('End');
    await page.keyboard.type('ab✓');
    await clickAway(page);
    return true;
  },
  select: async (page, random) => {
    const selects = page.locator('select[data-action-field]');
    const count = await selects.count();
    if (count === 0) return false;
    const select = selects.nth(pickIndex(random, count));
    const options = await select.evaluate((element: HTMLSelectElement) =>
      [...element.options].map((option) => option.value).filter((v) => v !== element.value),
    );
    if (options.length === 0) return false;
    await select.selectOption(options[pickIndex(random, options.length)]);
    await clickAway(page);
    return true;
  },
  workflow: async (page, random) => {
    if (random() < 0.5) {
      const now = await page.inputValue('#workflow-input-type');
      await page.selectOption('#workflow-input-type', now === 'Text' ? 'Nothing' : 'Text');
    } else {
      const now = await page.inputValue('#workflow-share-sheet');
      await page.selectOption('#workflow-share-sheet', now === 'yes' ? 'no' : 'yes');
    }
    await clickAway(page);
    return true;
  },
  rename: async (page, random) => {
    await rename(page, `Name ${random().toString(36).slice(2, 6)}`);
    return true;
  },
  'rename to the same': async (page) => {
    await rename(page, await page.inputValue('#shortcut-name'));
    return false;
  },
  visit: async (page, random) => {
    const fields = page.locator('#shortcut-name, [data-action-field]');
    await fields.nth(pickIndex(random, await fields.count())).click();
    await clickAway(page);
    return false;
  },
};

describe('random sequences of edits through the screen', () => {
  test.each([11, 12, 13])(
    'undo all gives the first export, redo all the last, seed %i',
    async (seed) => {
      const random = seededRandom(seed);
      const page = await openLocalWorkspace(harness);
      const first = await exported(page);
      const states: Shown[] = [await shown(page)];
      const kinds = Object.keys(EDITS);
      let moves = 0;
      while (states.length <= 25 && moves < 200) {
        moves += 1;
        const stepped = await EDITS[kinds[pickIndex(random, kinds.length)]](page, random);
        if (stepped) states.push(await shown(page));
        else expect(await shown(page)).toEqual(states.at(-1));
      }
      const last = await exported(page);
      for (let step = states.length - 1; step > 0; step -= 1) {
        await page.click('#undo-button');
        expect(await shown(page), `undo to ${step - 1}`).toEqual(states[step - 1]);
      }
      expect(await undoEnabled(page)).toBe(false);
      expect(await exported(page)).toBe(first);
      for (let step = 1; step < states.length; step += 1) {
        await page.click('#redo-button');
        expect(await shown(page), `redo to ${step}`).toEqual(states[step]);
      }
      expect(await redoEnabled(page)).toBe(false);
      expect(await exported(page)).toBe(last);
      await page.context().close();
    },
  );
});
