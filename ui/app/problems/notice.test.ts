// @vitest-environment happy-dom
// A failed build's notice in lines: the lead-in, one finding a line, the first
// five shown until the user asks for all; its words are the message's words.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  action,
  captureDownloads,
  fieldOf,
  notices,
  startWorkspace,
} from '../../testing/workspace-page';
import { showNotice } from '../app';
import { noticeLines, showAllProblems } from './notice';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

const emptyTexts = (count: number) =>
  Array.from({ length: count }, (_, i) => action(`t${i}`, 'text', { text: '' }));
const required = (count: number) =>
  Array.from({ length: count }, (_, i) => `Action ${i + 1}: Text is required.`);

describe('the failed build notice', () => {
  it.each([
    ['five findings, all shown', 5, required(5), undefined],
    ['seven findings, five shown', 7, required(5), 'Show all 7 problems'],
  ])('%s', async (_, count, shown, showAllLabel) => {
    captureDownloads();
    const page = await startWorkspace({ actions: emptyTexts(count) });
    await page.click('.workspace-toolbar [data-build-mode="validate"]');
    expect(noticeLines(page.app.page.uiState)).toEqual({
      lead: 'Build needs attention.',
      lines: shown,
      ...(showAllLabel === undefined ? {} : { showAllLabel }),
    });
    // The words of the lines are the message's words.
    expect(notices(page)).toEqual([
      { kind: 'error', text: ['Build needs attention.', ...required(count)].join(' ') },
    ]);

    showAllProblems(page.app);
    expect(noticeLines(page.app.page.uiState)).toEqual({
      lead: 'Build needs attention.',
      lines: required(count),
    });
    expect(notices(page)[0].text).toBe(['Build needs attention.', ...required(count)].join(' '));
  });

  it('gives a failure that is no finding as the one line after the lead-in', async () => {
    const page = await startWorkspace();
    await page.click('.workspace-toolbar [data-build-mode="sign"]');
    expect(noticeLines(page.app.page.uiState)).toEqual({
      lead: 'Shortcut was not staged.',
      lines: ['Signing is available in the installed Windows app.'],
    });
  });

  it('has no lines for a notice that is not a build’s', async () => {
    const page = await startWorkspace();
    showNotice(page.app, undefined, 'Something else went wrong.');
    expect(noticeLines(page.app.page.uiState)).toBeUndefined();
  });
});

describe('a notice that grows stays the same notice', () => {
  it('keeps its element; the focus goes to what the user chose, and a new build is a new notice', async () => {
    captureDownloads();
    const page = await startWorkspace({ actions: emptyTexts(7) });
    const validate = () => page.click('.workspace-toolbar [data-build-mode="validate"]');
    await validate();
    const alert = page.root.querySelector('.problems-notice');
    expect(alert?.getAttribute('role')).toBe('alert');

    await page.click('#show-all-problems-button');
    expect(page.root.querySelector('.problems-notice')).toBe(alert);
    expect(document.activeElement?.textContent?.trim()).toBe('Action 6: Text is required.');
    await page.click('#show-first-problem-button');
    expect(page.root.querySelector('.problems-notice')).toBe(alert);
    expect(document.activeElement).toBe(fieldOf(page, 't0', 'text'));

    await validate();
    expect(page.root.querySelector('.problems-notice')).not.toBe(alert);
  });
});
