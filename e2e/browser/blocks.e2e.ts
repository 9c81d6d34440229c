// Control-flow blocks in the built page in Chromium: the picker adds whole
// blocks, cards step in per level and say which block they are in, Alt+arrows
// move the focused card and keep the focus, a card dragged by its handle
// lands where the line showed, removing a head keeps the cards inside, and
// each is one undo step.
import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { nextNotice } from '../support/page-driver';
import { useScreenshotFolder } from '../support/screenshot-folder';
import { openLocalWorkspace, pageDriver, usePageAgainstBackend } from './page-harness';

const harness = usePageAgainstBackend();
const saveScreenshot = useScreenshotFolder();

async function add(page: Page, kind: string): Promise<void> {
  await page.selectOption('#new-action-kind', kind);
  await page.click('#add-action-button');
}

/** Each card as "title@level", with its block sentence where it has one. */
function cards(page: Page) {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('.action-card')].map((card) => {
      const level = card.style.getPropertyValue('--level').trim();
      const title = card.querySelector('.action-card-title strong')?.textContent;
      const described = card.getAttribute('aria-describedby');
      const sentence =
        described === null ? '' : ` (${document.getElementById(described)?.textContent})`;
      return `${title}@${level}${sentence}`;
    }),
  );
}

/**
 * Each card's number as a screen reader hears it: the text Chromium's
 * accessibility tree gives the number, which the list's CSS counter draws.
 */
async function heardNumbers(page: Page): Promise<string[]> {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const text = (id: string): string => {
    const node = byId.get(id);
    if (node?.role?.value === 'StaticText') return String(node.name?.value ?? '');
    return (node?.childIds ?? []).map(text).join('');
  };
  const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
  const { nodeIds } = await cdp.send('DOM.querySelectorAll', {
    nodeId: root.nodeId,
    selector: '.action-list > li .step-number',
  });
  const heard: string[] = [];
  for (const nodeId of nodeIds) {
    const { nodes: number } = await cdp.send('Accessibility.getPartialAXTree', {
      nodeId,
      fetchRelatives: false,
    });
    heard.push((number[0]?.childIds ?? []).map(text).join(''));
  }
  await cdp.detach();
  return heard;
}

const oneTo = (count: number) => Array.from({ length: count }, (_, index) => String(index + 1));

/** A workspace holding Text, Show Result, then an If and a Repeat block. */
async function withBlocks(page: Page): Promise<void> {
  await add(page, 'if');
  await add(page, 'repeat');
}

describe('blocks in the editor', () => {
  test('the picker adds whole blocks, indented and described by block', async () => {
    const page = await openLocalWorkspace(harness);
    const offered = await page
      .locator('#new-action-kind optgroup[label="Control Flow"] option')
      .allTextContents();
    expect(offered).toEqual(['If', 'Repeat', 'Repeat with Each', 'Choose from Menu']);
    await withBlocks(page);
    await add(page, 'menu');
    // Show Result (card 2) moves down into the If part.
    await page.click('.action-card:nth-child(2) [aria-label="Move action down"]');
    expect(await cards(page)).toEqual([
      'Text@0',
      'If@0',
      'Show Result@1 (Inside If.)',
      'Otherwise@0 (Part of the If block.)',
      'End If@0 (Part of the If block.)',
      'Repeat@0',
      'End Repeat@0 (Part of the Repeat block.)',
      'Choose from Menu@0',
      'One@0 (Part of the Choose from Menu block.)',
      'Two@0 (Part of the Choose from Menu block.)',
      'End Menu@0 (Part of the Choose from Menu block.)',
    ]);
    // A condition that compares with nothing has no value to fill in.
    const ifCard = page.locator('.action-card:nth-child(2)');
    expect(await ifCard.locator('[data-action-field="value"]').count()).toBe(1);
    await ifCard.locator('[data-action-field="condition"]').selectOption('has any value');
    expect(await ifCard.locator('[data-action-field="value"]').count()).toBe(0);
    // The markers inside a block move with its head only.
    expect(await page.locator('.action-card:nth-child(4) .card-buttons').count()).toBe(0);
    saveScreenshot('blocks.png', new Uint8Array(await page.screenshot({ fullPage: true })));
    await page.context().close();
  });

  test('Alt+Up and Alt+Down move the focused card one slot, keep the focus, and undo', async () => {
    const page = await openLocalWorkspace(harness);
    await withBlocks(page);
    await add(page, 'comment');
    // Handles, not locators: the cards' places change under them.
    const comment = (await page
      .locator('.action-card:last-child [data-action-field]')
      .first()
      .elementHandle())!;
    await comment.focus();
    await page.keyboard.press('Alt+ArrowUp');
    expect((await cards(page)).slice(5)).toEqual([
      'Repeat@0',
      'Comment@1 (Inside Repeat.)',
      'End Repeat@0 (Part of the Repeat block.)',
    ]);
    expect(await comment.evaluate((element) => element === document.activeElement)).toBe(true);
    // The Repeat block, from its head, moves up past End If into the If's Otherwise part.
    const times = (await page.locator('.action-card:nth-child(6) input').first().elementHandle())!;
    await times.focus();
    await page.keyboard.press('Alt+ArrowUp');
    expect((await cards(page)).slice(2)).toEqual([
      'If@0',
      'Otherwise@0 (Part of the If block.)',
      'Repeat@1 (Inside If.)',
      'Comment@2 (Inside Repeat, inside If.)',
      'End Repeat@1 (Part of the Repeat block, inside If.)',
      'End If@0 (Part of the If block.)',
    ]);
    expect(await times.evaluate((element) => element === document.activeElement)).toBe(true);
    // The cards were not drawn again, yet each one's number follows its new place.
    const count = await page.locator('.action-card').count();
    await expect.poll(() => heardNumbers(page)).toEqual(oneTo(count));
    saveScreenshot('nested-blocks.png', new Uint8Array(await page.screenshot({ fullPage: true })));
    await page.click('#undo-button');
    expect((await cards(page)).at(-2)).toBe('Comment@1 (Inside Repeat.)');
    await page.context().close();
  });

  test('an action of a kind without a card still counts in the numbers of the cards after it', async () => {
    const page = await openLocalWorkspace(harness);
    // Only a version 1 file can bring an unknown kind.
    const file = {
      format: 'quillmoor-shortcut-project',
      version: 1,
      name: 'Old',
      actions: [
        { id: 'a', kind: 'comment', text: 'first' },
        { id: 'b', kind: 'timer' },
        { id: 'c', kind: 'comment', text: 'third' },
      ],
    };
    const driver = pageDriver(page);
    // The sample project's two cards are there before the import's.
    await nextNotice(driver, () => driver.importProject('old.json', JSON.stringify(file)));
    // The accessibility tree follows the page a moment later.
    await expect.poll(() => heardNumbers(page)).toEqual(['1', '3']);
    await page.context().close();
  });

  test('a card dragged by its handle lands at the line, a head removed keeps the cards inside, each one step', async () => {
    const page = await openLocalWorkspace(harness);
    await withBlocks(page);
    const before = await cards(page);
    // Drag Text (card 1) into the Repeat, above its end.
    const handle = await page.locator('.action-card:nth-child(1) .drag-handle').boundingBox();
    const end = await page.locator('.action-card:nth-child(7)').boundingBox();
    await page.mouse.move(handle!.x + handle!.width / 2, handle!.y + handle!.height / 2);
    await page.mouse.down();
    await page.mouse.move(handle!.x + 5, end!.y + 5, { steps: 8 });
    expect(await page.locator('.drop-line').count()).toBe(1);
    await page.mouse.up();
    expect(await page.locator('.drop-line').count()).toBe(0);
    expect((await cards(page)).slice(4)).toEqual([
      'Repeat@0',
      'Text@1 (Inside Repeat.)',
      'End Repeat@0 (Part of the Repeat block.)',
    ]);
    await page.click('.action-card:nth-child(5) [aria-label="Remove action"]');
    expect((await cards(page)).slice(4)).toEqual(['Text@0']);
    await page.click('#undo-button');
    await page.click('#undo-button');
    expect(await cards(page)).toEqual(before);
    await page.context().close();
  });
});
