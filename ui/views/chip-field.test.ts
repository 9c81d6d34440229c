// @vitest-environment happy-dom
// Fields that hold references to other actions' outputs: each reference is one
// chip that edits as one character, whose number follows its action, and no
// typed or pasted text becomes one. Texts are written with «s» for a chip of
// action s's output "Text", | for the caret and [ ] around a selection.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { moveAction, removeAction } from '../app/project/editor';
import { undo } from '../app/project/history';
import { referenceMarker, withoutReferenceMarks } from '../core';
import type { TestPage } from '../testing/start-test-page';
import {
  action,
  captureDownloads,
  choose,
  fieldOf,
  notices,
  startWorkspace,
  typeInto,
} from '../testing/workspace-page';
import { settle } from '../testing/fake-cloud';
import { readText, selectRange } from './editor/chip-dom';
import { deleted, typed, type TextRange } from './editor/chip-text';

const chip = (source: string) => referenceMarker(source, 'Text');

/** "A«s»|B" as the text and the selection it stands for. */
function parse(written: string): { text: string; range: TextRange } {
  let text = '';
  let start: number | undefined;
  let end: number | undefined;
  const characters = [...written];
  for (let at = 0; at < characters.length; at += 1) {
    const character = characters[at];
    if (character === '|' || character === '[') start = text.length;
    if (character === '|' || character === ']') end = text.length;
    if (character === '«') {
      text += chip(characters[at + 1]);
      at += 2;
    } else if (!'|[]'.includes(character)) text += character;
  }
  return { text, range: { start: start ?? text.length, end: end ?? start ?? text.length } };
}

/** The inverse of `parse` for a caret. */
function written(text: string, caret?: number): string {
  const withCaret = caret === undefined ? text : `${text.slice(0, caret)}|${text.slice(caret)}`;
  return withCaret.replace(/\uE000([^\uE001]*)\uE001[^\uE002]*\uE002/g, '«$1»');
}

describe('editing text with references', () => {
  it.each<[string, string, (text: string, range: TextRange) => ReturnType<typeof typed>, string]>([
    ['typing before a chip', 'A|«s»B', (t, r) => typed(t, r, 'x'), 'Ax|«s»B'],
    ['typing after a chip', 'A«s»|B', (t, r) => typed(t, r, 'x'), 'A«s»x|B'],
    ['typing over a selection across a chip', 'A[B«s»C]D', (t, r) => typed(t, r, 'x'), 'Ax|D'],
    ['typed marker characters', 'A|B', (t, r) => typed(t, r, chip('s')), 'AsText|B'],
    ['Backspace after a chip', 'A«s»|B', (t, r) => deleted(t, r, -1), 'A|B'],
    ['Delete before a chip', 'A|«s»B', (t, r) => deleted(t, r, 1), 'A|B'],
    ['Backspace before a chip', 'A|«s»B', (t, r) => deleted(t, r, -1), '|«s»B'],
    ['Delete after a chip', 'A«s»|B', (t, r) => deleted(t, r, 1), 'A«s»|'],
    ['Backspace after two chips', '«s»«t»|', (t, r) => deleted(t, r, -1), '«s»|'],
    ['Backspace at the start', '|«s»', (t, r) => deleted(t, r, -1), '|«s»'],
    ['Delete at the end', '«s»|', (t, r) => deleted(t, r, 1), '«s»|'],
    ['Backspace after an emoji', 'A😀|', (t, r) => deleted(t, r, -1), 'A|'],
    ['Delete before an emoji', 'A|😀B', (t, r) => deleted(t, r, 1), 'A|B'],
  ])('%s: %s becomes %s', (_, before, edit, after) => {
    const { text, range } = parse(before);
    const result = edit(text, range);
    expect(written(result.text, result.caret)).toBe(after);
  });

  it('widens a range that ends inside a marker to the whole reference', () => {
    const { text } = parse('A«s»B');
    // What the engine says it would delete may stop inside the chip's marker.
    const result = deleted(text, { start: 3, end: 3 }, -1, { start: 0, end: 3 });
    expect(written(result.text, result.caret)).toBe('|B');
  });
});

const SOURCE_TEXT = 'Hello';

async function pageWith(fieldText: string, kind = 'text', key = 'text') {
  const page = await startWorkspace({
    actions: [
      action('s', 'text', { text: SOURCE_TEXT }),
      action('c', 'comment'),
      action('t', kind, { [key]: fieldText }),
    ],
  });
  return { page, editor: () => fieldOf<HTMLElement>(page, 't', key) };
}

const stored = (page: TestPage, key = 'text') =>
  page.app.page.projectActions.find((found) => found.id === 't')!.params[key];

function input(editor: HTMLElement, inputType: string, data: string | null = null): InputEvent {
  const event = new InputEvent('beforeinput', { inputType, data, bubbles: true, cancelable: true });
  editor.dispatchEvent(event);
  return event;
}

function clipboard(editor: HTMLElement, type: 'cut' | 'copy' | 'paste', data: DataTransfer) {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'clipboardData', { value: data });
  editor.dispatchEvent(event);
}

/** The chips on screen as their accessible names. */
const chipNames = (editor: HTMLElement) =>
  [...editor.querySelectorAll('.chip')].map((found) => found.getAttribute('aria-label'));

describe('the chip editor', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => document.getSelection()?.removeAllRanges());

  it('shows each reference as one chip with the output and the number of its action, keeping the field whole', async () => {
    const { page, editor } = await pageWith(`Say ${chip('s')} twice: ${chip('s')}`);
    const field = editor();
    expect(field.getAttribute('role')).toBe('textbox');
    expect(field.isContentEditable).toBe(true);
    expect(field.id).toBe('field-text-t');
    expect(page.root.querySelector(`#${field.getAttribute('aria-labelledby')}`)?.textContent).toBe(
      'Text',
    );
    expect(field.hasAttribute('aria-multiline')).toBe(false);
    expect(field.textContent).toBe('Say Text1 twice: Text1');
    expect(chipNames(field)).toEqual([
      'Text, the output of action 1',
      'Text, the output of action 1',
    ]);
    expect(readText(field)).toBe(stored(page));
  });

  it.each<[string, string, string | null, string]>([
    ['insertText', 'A«s»|B', 'x', 'A«s»x|B'],
    ['insertText', 'A|«s»B', 'x', 'Ax|«s»B'],
    ['insertText', '«s»|', 'x', '«s»x|'],
    ['insertText', 'A|«s»', chip('t'), 'AtText|«s»'],
    ['deleteContentBackward', 'A«s»|B', null, 'A|B'],
    ['deleteContentForward', 'A|«s»B', null, 'A|B'],
    ['deleteContentBackward', '[A«s»]B', null, '|B'],
    ['insertFromYank', 'A|«s»', null, 'A|«s»'],
  ])(
    '%s on %s with %j gives %s, on screen and in the project',
    async (type, before, data, after) => {
      const { text, range } = parse(before);
      const { page, editor } = await pageWith(text);
      selectRange(editor(), range);
      expect(input(editor(), type, data).defaultPrevented).toBe(true);
      const expected = parse(after);
      expect(stored(page)).toBe(expected.text);
      expect(readText(editor())).toBe(expected.text);
      const selection = document.getSelection()!;
      expect(selection.isCollapsed).toBe(true);
      // The caret sits where the edit left it: typing goes on there.
      input(editor(), 'insertText', '_');
      expect(written(stored(page))).toBe(after.replace('|', '_'));
    },
  );

  it.each<[string, string[], string]>([
    ['A«s»x|B', ['ArrowLeft', 'ArrowLeft'], 'A_|«s»xB'],
    ['A|«s»B', ['ArrowRight'], 'A«s»_|B'],
    ['é|«s»', ['ArrowLeft'], '_|é«s»'],
    ['A«s»|B', ['Shift+ArrowLeft', 'Shift+ArrowLeft'], '_|B'],
    ['[A«s»]B', ['ArrowRight'], 'A«s»_|B'],
  ])('from %s, %j and a typed _ give %s', async (before, keys, after) => {
    const { text, range } = parse(before.normalize('NFD'));
    const { page, editor } = await pageWith(text);
    selectRange(editor(), range);
    for (const key of keys) {
      const shiftKey = key.startsWith('Shift+');
      const event = new KeyboardEvent('keydown', {
        key: key.replace('Shift+', ''),
        shiftKey,
        bubbles: true,
        cancelable: true,
      });
      editor().dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
    }
    input(editor(), 'insertText', '_');
    expect(written(stored(page)).normalize('NFC')).toBe(after.replace('|', ''));
  });

  it('reads back what an input method composed in the engine, chips kept and marks dropped', async () => {
    const { page, editor } = await pageWith(`A${chip('s')}`);
    selectRange(editor(), { start: 1, end: 1 });
    // Composing runs in the engine: its beforeinput is left alone.
    expect(input(editor(), 'insertCompositionText', 'か').defaultPrevented).toBe(false);
    (editor().firstChild as Text).data = `Aか\uE000`;
    editor().dispatchEvent(new Event('compositionend', { bubbles: true }));
    expect(written(stored(page))).toBe('Aか«s»');
    expect(chipNames(editor())).toEqual(['Text, the output of action 1']);
  });

  it('submits the form on Enter in a field of one line, as an input does, the text kept', async () => {
    captureDownloads();
    const { page, editor } = await pageWith(`A${chip('s')}`);
    selectRange(editor(), { start: 1, end: 1 });
    expect(input(editor(), 'insertParagraph').defaultPrevented).toBe(true);
    await settle();
    expect(written(stored(page))).toBe('A«s»');
    // Validate ran: the empty Comment of the page is what it finds.
    expect(notices(page)[0]?.text).toMatch(/^Build needs attention\. Action 2: Comm/);
  });

  it('takes the focus when its label is clicked, the caret at its end', async () => {
    const { page, editor } = await pageWith(`A${chip('s')}`);
    page.root.querySelector<HTMLElement>(`#${editor().getAttribute('aria-labelledby')}`)!.click();
    expect(document.activeElement).toBe(editor());
    input(editor(), 'insertText', 'x');
    expect(written(stored(page))).toBe('A«s»x');
  });

  it('takes Enter as a new line in a field of several lines, drawn with the chips', async () => {
    const { page, editor } = await pageWith(`${chip('s')}`, 'list', 'items');
    expect(editor().getAttribute('aria-multiline')).toBe('true');
    selectRange(editor(), { start: 0, end: 0 });
    input(editor(), 'insertParagraph');
    input(editor(), 'insertText', 'x');
    expect(written(stored(page, 'items'))).toBe('\nx«s»');
    selectRange(editor(), { start: 0, end: 0 });
    expect(readText(editor())).toBe(stored(page, 'items'));
  });

  it('cuts a selection across a chip as its text, and pastes the chip back only into its own field', async () => {
    const { page, editor } = await pageWith(`A${chip('s')}B`);
    const data = new DataTransfer();
    selectRange(editor(), parse('[A«s»]B').range);
    clipboard(editor(), 'cut', data);
    expect(written(stored(page))).toBe('B');
    expect(data.getData('text/plain')).toBe('AText');

    selectRange(editor(), { start: 1, end: 1 });
    clipboard(editor(), 'paste', data);
    expect(written(stored(page))).toBe('BA«s»');
    expect(chipNames(editor())).toEqual(['Text, the output of action 1']);

    // From another application, or another field: its shown text, marks dropped.
    const outside = new DataTransfer();
    outside.setData('text/plain', `C${chip('s')}\nD`);
    selectRange(editor(), { start: 0, end: 0 });
    clipboard(editor(), 'paste', outside);
    expect(written(stored(page))).toBe('CsTextDBA«s»');
  });

  it('numbers each chip after its action as it moves, and marks it once the action is gone', async () => {
    const { page, editor } = await pageWith(`${chip('s')}`);
    moveAction(page.app, 's', 1);
    expect(chipNames(editor())).toEqual(['Text, the output of action 2']);
    moveAction(page.app, 's', 1);
    expect(chipNames(editor())).toEqual(['Text, the output of action 3']);
    expect(editor().textContent).toBe('Text3');
    removeAction(page.app, 's');
    expect(chipNames(editor())).toEqual([
      'Text, the output of an action that is no longer in the project',
    ]);
    expect(editor().textContent).toBe('Text?');
  });

  it('undoes a removed chip as one step, the editor drawn again', async () => {
    const { page, editor } = await pageWith(`A${chip('s')}`);
    selectRange(editor(), { start: readText(editor()).length, end: readText(editor()).length });
    input(editor(), 'deleteContentBackward');
    expect(stored(page)).toBe('A');
    // The editor stays while it has the focus, though the text holds no reference now.
    page.app.screen.render();
    expect(editor().isContentEditable).toBe(true);
    input(editor(), 'historyUndo');
    expect(stored(page)).toBe(`A${chip('s')}`);
    expect(chipNames(editor())).toEqual(['Text, the output of action 1']);
    editor().blur();
    undo(page.app);
    expect(fieldOf<HTMLInputElement>(page, 's', 'text').value).toBe(SOURCE_TEXT);
  });

  it('turns back into an input once its last chip is gone and it lost the focus', async () => {
    const { page, editor } = await pageWith(`A${chip('s')}`);
    selectRange(editor(), { start: 1, end: 1 });
    input(editor(), 'deleteContentForward');
    editor().blur();
    page.app.screen.render();
    const plain = fieldOf<HTMLInputElement>(page, 't', 'text');
    expect(plain.tagName).toBe('INPUT');
    expect(plain.value).toBe('A');
  });

  it('drops marker characters typed or pasted into a plain input', async () => {
    const { page } = await pageWith('');
    const plain = fieldOf<HTMLInputElement>(page, 't', 'text');
    plain.focus();
    plain.value = `x${chip('s')}`;
    plain.dispatchEvent(new Event('input', { bubbles: true }));
    expect(stored(page)).toBe('xsText');
    expect(plain.value).toBe('xsText');
    expect(withoutReferenceMarks(stored(page))).toBe(stored(page));
  });
});

describe('Insert into field with outputs', () => {
  beforeEach(() => localStorage.clear());

  const project = () => [
    action('s', 'text', { text: SOURCE_TEXT }),
    action('i', 'if', { group: 'g' }),
    action('inside', 'text', { text: 'In a branch' }),
    action('o', 'otherwise', { group: 'g' }),
    action('e', 'end-if', { group: 'g' }),
    action('t', 'text', { text: 'AB' }),
    action('u', 'text', { text: '' }),
  ];

  async function focusedOn(actionId: string) {
    const page = await startWorkspace({ actions: project() });
    fieldOf(page, actionId, 'text').focus();
    const options = () =>
      [...page.root.querySelectorAll('#variable-picker optgroup option')].map(
        (option) => option.textContent,
      );
    return { page, options };
  }

  it('offers the outputs a run has made before the focused field, numbered, and follows the focus', async () => {
    const { page, options } = await focusedOn('t');
    expect(page.root.querySelector('#variable-picker optgroup')?.getAttribute('label')).toBe(
      'Outputs of actions above',
    );
    // Not the Text inside the If's branch: a run may not have made it.
    expect(options()).toEqual(['Text (action 1)', 'If Result (action 5)']);
    fieldOf(page, 's', 'text').focus();
    expect(page.root.querySelector('#variable-picker')).toBeNull();
  });

  it('keeps the output chosen before a field of another action took the focus', async () => {
    const { page } = await focusedOn('t');
    const ifResult = referenceMarker('e', 'If Result');
    choose(page.root.querySelector<HTMLSelectElement>('#variable-picker')!, ifResult);
    fieldOf(page, 'u', 'text').focus();
    expect(page.root.querySelector<HTMLSelectElement>('#variable-picker')!.value).toBe(ifResult);
    await page.click('#insert-variable-button');
    expect(page.app.page.projectActions.at(-1)!.params.text).toBe(ifResult);
  });

  it('puts the chosen output at the caret of an input as one step, which then shows the chip', async () => {
    const { page } = await focusedOn('t');
    const plain = fieldOf<HTMLInputElement>(page, 't', 'text');
    plain.setSelectionRange(1, 1);
    choose(page.root.querySelector<HTMLSelectElement>('#variable-picker')!, chip('s'));
    await page.click('#insert-variable-button');
    expect(written(stored(page))).toBe('A«s»B');
    const editor = fieldOf<HTMLElement>(page, 't', 'text');
    expect(editor.isContentEditable).toBe(true);
    expect(document.activeElement).toBe(editor);
    // The caret is after the chip: typing goes on there.
    input(editor, 'insertText', 'x');
    expect(written(stored(page))).toBe('A«s»xB');

    // Into the chip editor, at its caret, replacing its selection.
    selectRange(editor, { start: 0, end: 1 });
    page.root.querySelector<HTMLButtonElement>('#insert-variable-button')!.click();
    expect(written(stored(page))).toBe('«s»«s»xB');
    undo(page.app);
    expect(written(stored(page))).toBe('A«s»xB');
    undo(page.app);
    expect(written(stored(page))).toBe('A«s»B');
    undo(page.app);
    expect(stored(page)).toBe('AB');
  });
});

describe('an input that takes the output above', () => {
  beforeEach(() => localStorage.clear());

  it('shows the output above as a light chip with its note while empty, its value staying empty', async () => {
    const page = await startWorkspace({
      actions: [
        action('s', 'text', { text: SOURCE_TEXT }),
        action('t', 'clipboard-set', { text: '' }),
      ],
    });
    const field = fieldOf<HTMLInputElement>(page, 't', 'text');
    const implicit = field.closest('.implicit-input')!;
    expect(implicit.querySelector('.chip-implicit')?.textContent).toBe('Text1');
    const note = page.root.querySelector(`#${field.getAttribute('aria-describedby')}`);
    expect(note?.textContent).toBe('Uses the output of the action above');
    expect(stored(page)).toBe('');

    // Typing replaces it (the style sheet hides the chip once the input shows text).
    typeInto(field, 'Mine');
    expect(stored(page)).toBe('Mine');
    typeInto(field, '');
    moveAction(page.app, 't', -1);
    // First now, nothing is above it to take from.
    expect(fieldOf(page, 't', 'text').closest('.implicit-input')).toBeNull();
    expect(fieldOf(page, 't', 'text').getAttribute('placeholder')).toBe('Text to copy');
  });
});

describe('a chip field with a finding', () => {
  beforeEach(() => localStorage.clear());

  it('is marked and described once its source is removed, as inputs are', async () => {
    const { page, editor } = await pageWith(`A${chip('s')}`);
    await page.click('.build-bar [data-build-mode="validate"]');
    expect(editor().getAttribute('aria-invalid')).toBeNull();
    removeAction(page.app, 's');
    expect(editor().getAttribute('aria-invalid')).toBe('true');
    expect(
      page.root.querySelector(`#${editor().getAttribute('aria-describedby')}`)?.textContent,
    ).toBe('uses the output of an action that is no longer in the project.');
  });
});
