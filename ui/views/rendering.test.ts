// @vitest-environment happy-dom
// What a render keeps and what it gives back from state: kept cards, values
// that are never set back, buttons whose operation ended, handlers bound once.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bareApp } from '../testing/bare-app';
import { FakeCloud, settle } from '../testing/fake-cloud';
import { installFakeBridge, removeFakeBridge } from '../testing/fake-bridge';
import { startTestPage, type TestPage } from '../testing/start-test-page';
import { action, fieldOf, startWorkspace, typeInto } from '../testing/workspace-page';
import { startupMarkup } from '../../config/startup-markup';
import { commitFieldEdit, undo } from '../app/project/history';
import { createScreen } from './render';

beforeEach(() => localStorage.clear());
afterEach(() => {
  removeFakeBridge();
  vi.restoreAllMocks();
});

const cards = (page: TestPage) => [...page.root.querySelectorAll<HTMLElement>('.action-card')];
const three = () => [action('a', 'text'), action('b', 'comment'), action('c', 'wait')];

describe('the action list keyed by action', () => {
  it.each<[string, (page: TestPage) => void, string[]]>([
    [
      'adding',
      (page) => page.root.querySelector<HTMLElement>('#add-action-button')!.click(),
      ['a', 'b', 'c'],
    ],
    [
      'moving',
      (page) =>
        cards(page)[0].querySelector<HTMLElement>('[aria-label="Move action down"]')!.click(),
      ['b', 'a', 'c'],
    ],
    [
      'removing',
      (page) => cards(page)[1].querySelector<HTMLElement>('[aria-label="Remove action"]')!.click(),
      ['a', 'c'],
    ],
  ])('keeps the elements of the cards it did not change when %s', async (_, edit, kept) => {
    const page = await startWorkspace({ actions: three() });
    const before = new Map(cards(page).map((card, index) => [['a', 'b', 'c'][index], card]));
    edit(page);
    for (const id of kept) {
      expect(fieldOf(page, id, id === 'c' ? 'seconds' : 'text').closest('.action-card')).toBe(
        before.get(id),
      );
    }
    // The first and last move buttons follow the new order (the numbers are
    // the list's CSS counter, checked in Chromium). Only the first card's up and the last card's down are off, the card
    // that was last before the edit included.
    const offButtons = cards(page).map((card) =>
      [...card.querySelectorAll<HTMLButtonElement>('[aria-label^="Move action"]')]
        .filter((button) => button.disabled)
        .map((button) => button.getAttribute('aria-label')),
    );
    const count = offButtons.length;
    expect(offButtons).toEqual(
      offButtons.map((_, index) => [
        ...(index === 0 ? ['Move action up'] : []),
        ...(index === count - 1 ? ['Move action down'] : []),
      ]),
    );
    for (const label of page.root.querySelectorAll<HTMLLabelElement>('.action-card label')) {
      expect(page.root.querySelector(`#${label.htmlFor}`)?.closest('.action-card')).toBe(
        label.closest('.action-card'),
      );
    }
  });

  // Text cards, with r and e a Repeat block around what is between them.
  const cardsOf = (ids: string) =>
    [...ids].map((id) =>
      id === 'r'
        ? action(id, 'repeat', { group: 'R' })
        : id === 'e'
          ? action(id, 'end-repeat', { group: 'R' })
          : action(id, 'text', { text: id }),
    );

  /** What `edit` changed in and under `element`. */
  function changesDuring(element: Element, edit: () => void): MutationRecord[] {
    const changes: MutationRecord[] = [];
    const observer = new MutationObserver((records) => changes.push(...records));
    const all = { subtree: true, childList: true, attributes: true, characterData: true };
    observer.observe(element, all);
    edit();
    changes.push(...observer.takeRecords());
    observer.disconnect();
    return changes;
  }

  it.each([
    ['a card moved down past a card', 'xaby', 'a', 'down', 'xbay'],
    ['a block moved down past a card', 'xrbeay', 'r', 'down', 'xarbey'],
    ['a block moved up past a card', 'xarbey', 'r', 'up', 'xrbeay'],
  ])('draws no card again for %s, only moves an element', async (_, before, id, way, after) => {
    const page = await startWorkspace({ actions: cardsOf(before) });
    const button = page.root.querySelector<HTMLElement>(
      `[data-move-action="${id}"][aria-label="Move action ${way}"]`,
    )!;
    const list = page.root.querySelector('.action-list')!;
    const changes = changesDuring(list, () => button.click());
    expect(page.app.page.projectActions.map((card) => card.id).join('')).toBe(after);
    expect(changes.filter((change) => change.target !== list)).toEqual([]);
    // Labels and descriptions still name the elements of their own card.
    expect(fieldOf(page, 'a', 'text').id).toBe('field-text-a');
    for (const card of cards(page)) {
      for (const label of card.querySelectorAll('label')) {
        expect(card.contains(page.root.querySelector(`#${label.htmlFor}`))).toBe(true);
      }
      const described = card.getAttribute('aria-describedby');
      if (described !== null) expect(card.querySelector(`#${described}`)).not.toBeNull();
    }
  });

  it('changes only the indent and description of a card moved into a block, never its fields', async () => {
    const page = await startWorkspace({ actions: cardsOf('xrbey') });
    const moved = fieldOf(page, 'x', 'text').closest('.action-card')!;
    const changes = changesDuring(page.root.querySelector('.action-list')!, () =>
      moved.querySelector<HTMLElement>('[aria-label="Move action down"]')!.click(),
    );
    expect(page.app.page.projectActions.map((card) => card.id).join('')).toBe('rxbey');
    expect(moved.getAttribute('style')).toBe('--level: 1');
    expect(moved.querySelector(`#${moved.getAttribute('aria-describedby')}`)?.textContent).toBe(
      'Inside Repeat.',
    );
    expect(changes.length).toBeGreaterThan(0);
    expect(changes.filter((change) => (change.target as Element).closest?.('.field'))).toEqual([]);
  });

  it('gives cards of a repeated id their own elements, and keeps each one', async () => {
    const page = await startWorkspace({
      actions: [action('x', 'text', { text: 'one' }), action('x', 'text', { text: 'two' })],
    });
    const texts = () =>
      cards(page).map(
        (card) => card.querySelector<HTMLTextAreaElement>('[data-action-field="text"]')!.value,
      );
    expect(texts()).toEqual(['one', 'two']);
    page.app.screen.render();
    expect(texts()).toEqual(['one', 'two']);
  });

  // Each card the list let go of once left a marker behind (lit-html 3.3.1 to
  // 3.3.3): over a day's edits the list filled with them and every key typed
  // into a card cost a frame more in the real window.
  it('leaves nothing behind of the cards it removes', async () => {
    const page = await startWorkspace({ actions: three() });
    const list = page.root.querySelector('.action-list')!;
    const nodesBefore = list.childNodes.length;
    for (let round = 0; round < 3; round += 1) {
      page.root.querySelector<HTMLElement>('#add-action-button')!.click();
      const removes = page.root.querySelectorAll<HTMLElement>('[aria-label="Remove action"]');
      removes[round % 2 === 0 ? removes.length - 1 : 1].click();
      page.root.querySelector<HTMLElement>('#add-action-button')!.click();
      undo(page.app);
    }
    expect(cards(page)).toHaveLength(3);
    expect(list.childNodes.length).toBe(nodesBefore);
  });
});

describe('field values', () => {
  it('never sets typed text back, and shows a value that state changed', async () => {
    const page = await startWorkspace({ actions: three() });
    const field = fieldOf<HTMLTextAreaElement>(page, 'a', 'text');
    typeInto(field, 'Typed');
    field.setSelectionRange(2, 2);
    page.app.screen.render();
    expect(field.value).toBe('Typed');
    expect(field.selectionStart).toBe(2);

    // As undo does: the action is replaced, never changed in place.
    const [first, ...rest] = page.app.page.projectActions;
    page.app.page.projectActions = [
      { ...first, params: { ...first.params, text: 'From state' } },
      ...rest,
    ];
    page.app.screen.render();
    expect(fieldOf(page, 'a', 'text').value).toBe('From state');
  });

  it('shows the undone value of a field typed into while undo was already offered', async () => {
    const page = await startWorkspace({ actions: three() });
    typeInto(fieldOf(page, 'b', 'text'), 'First step');
    fieldOf(page, 'b', 'text').blur();
    // Undo is offered already: typing draws nothing, the card still holds the action it drew.
    typeInto(fieldOf(page, 'a', 'text'), 'Typed');
    typeInto(fieldOf(page, 'a', 'text'), 'Typed more');
    await page.click('#undo-button');
    expect(page.app.page.projectActions[0].params.text).toBe('');
    expect(fieldOf(page, 'a', 'text').value).toBe('');
  });

  // Typing stores values without drawing the card, so the card may have been
  // drawn with the very action undo brings back.
  it.each([
    ['a second step typed into a field', false, ['Typed', 'Typed more'], 'Typed'],
    ['a step typed after a step elsewhere', true, ['Typed'], undefined],
  ])('shows the text undo takes back after %s', async (_, earlierStep, typed, undone) => {
    const page = await startWorkspace({ actions: three() });
    if (earlierStep) await page.click('#add-action-button');
    const field = () => fieldOf<HTMLTextAreaElement>(page, 'a', 'text');
    const first = field().value;
    for (const text of typed) {
      typeInto(field(), text);
      commitFieldEdit(page.app);
    }
    undo(page.app);
    expect(field().value).toBe(undone ?? first);
    expect(page.app.page.projectActions[0].params.text).toBe(undone ?? first);
  });

  it('puts the workflow selects back to what state holds', async () => {
    const page = await startWorkspace();
    const select = page.root.querySelector<HTMLSelectElement>('#workflow-input-type')!;
    select.value = 'Text';
    page.app.screen.render();
    expect(select.value).toBe('Nothing');
  });
});

describe('busy buttons', () => {
  it('keeps a build button disabled across other renders until its build ends, and only that one', async () => {
    let answer: (value: unknown) => void = () => undefined;
    installFakeBridge({
      commands: { save_unsigned_shortcut: () => new Promise((resolve) => (answer = resolve)) },
    });
    const page = await startWorkspace({ actions: [action('a', 'text', { text: 'Hi' })] });
    const button = (selector: string) => page.root.querySelector<HTMLButtonElement>(selector)!;
    await page.click('.build-bar [data-build-mode="validate"]');
    await page.click('#add-action-button');
    expect(button('.build-bar [data-build-mode="validate"]').disabled).toBe(true);
    expect(button('.workspace-toolbar [data-build-mode="validate"]').disabled).toBe(false);

    answer({ path: '/home/ann/Downloads/x.unsigned.shortcut' });
    await settle();
    expect(button('.build-bar [data-build-mode="validate"]').disabled).toBe(false);
  });

  it.each([
    ['a refused request', { message: 'Email rate limit exceeded' }, 'error'],
    ['a mailed link', null, 'signed-out'],
  ])('gives the e-mail button back its label after %s', async (_, error, screen) => {
    const cloud = new FakeCloud();
    cloud.auth.signInWithOtp = async () => ({ data: {}, error }) as never;
    const page = await startTestPage(cloud);
    await page.submit('#magic-link-form', { email: 'ann@example.com' });
    expect(page.app.page.uiState.kind).toBe(screen);
    if (screen === 'error') await page.click('#retry-button');
    const submit = page.root.querySelector<HTMLButtonElement>(
      '#magic-link-form button[type="submit"]',
    )!;
    expect(submit.disabled).toBe(false);
    expect(submit.textContent).toBe('Email me a sign-in link→');
  });

  it('keeps what was typed into the start screen while it stays', async () => {
    const page = await startTestPage();
    page.root.querySelector<HTMLInputElement>('#email')!.value = 'ann@example.com';
    await page.click('#telemetry-toggle');
    expect(page.root.querySelector<HTMLInputElement>('#email')!.value).toBe('ann@example.com');
  });
});

describe('handlers', () => {
  it('run once per click however many renders came before', async () => {
    const page = await startWorkspace({ actions: three() });
    for (let render = 0; render < 25; render += 1) page.app.screen.render();
    await page.click('#add-action-button');
    expect(page.app.page.projectActions).toHaveLength(4);
    cards(page)[0].querySelector<HTMLElement>('[aria-label="Remove action"]')!.click();
    expect(page.app.page.projectActions.map((a) => a.id).slice(0, 2)).toEqual(['b', 'c']);
    const before = page.root.querySelector('#telemetry-toggle')!.textContent;
    await page.click('#telemetry-toggle');
    expect(page.root.querySelector('#telemetry-toggle')!.textContent).not.toBe(before);
    await page.click('#telemetry-toggle');
    expect(page.root.querySelector('#telemetry-toggle')!.textContent).toBe(before);
  });
});

describe('the first render', () => {
  it('leaves the entry page’s loading screen up until it draws the screen in its place', async () => {
    document.body.innerHTML = `<div id="app">${startupMarkup()}</div>`;
    const root = document.querySelector<HTMLElement>('#app')!;
    const app = bareApp();
    const screen = createScreen(app);
    // Nothing is drawn before the application has its state: no empty frame.
    expect(root.querySelector('[aria-busy="true"]')?.textContent).toContain('Getting things ready');
    app.page.uiState = { kind: 'signed-out' };
    screen.render();
    expect(root.querySelectorAll('main').length).toBe(1);
    expect(root.querySelector('[aria-busy="true"]')).toBeNull();
    expect(root.querySelector('#email')).not.toBeNull();
  });
});
