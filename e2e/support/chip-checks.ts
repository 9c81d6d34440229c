// Chips for action outputs, driven with real keys the same way in Chromium and
// in the real window: inserted from the picker, typed around, removed with
// Backspace and Delete, cut and pasted, undone, numbered after moves; the
// field focused from its label and Enter validating, as from an input.
import { expect } from 'vitest';
import { nextNotice, VALIDATE, waitInPage, type PageDriver } from './page-driver';
import { projectFile } from './projects';

/** The field of action "t" that the checks edit, wherever its card is. */
const CHIP_FIELD = '[data-action-id="t"][data-action-field="text"]';

/** A Text "s" whose output the field takes, a Comment, and the Text "t" holding the field. */
async function openChipProject(driver: PageDriver): Promise<void> {
  const actions = [
    { id: 's', kind: 'text', params: { text: 'Hello' } },
    { id: 'c', kind: 'comment', params: { text: 'Between' } },
    { id: 't', kind: 'text', params: { text: 'AB' } },
  ];
  await nextNotice(driver, () => driver.importProject('Chips.json', projectFile('Chips', actions)));
}

/** In the page: the field's text with each chip as «its number». */
const FIELD_TEXT = `
  const field = document.querySelector(args[0]);
  let text = '';
  if (!field.isContentEditable) text = field.value;
  else for (const node of field.childNodes) {
    if (node.nodeType === Node.TEXT_NODE) text += node.data;
    else if (node.dataset.marker !== undefined) text += '«' + node.querySelector('.chip-number').textContent + '»';
  }`;

/** The field as it reads, and whether it has the focus. */
function chipField(driver: PageDriver): Promise<{ text: string; focused: boolean }> {
  return driver.run(
    `${FIELD_TEXT}
     return { text, focused: document.activeElement === field };`,
    CHIP_FIELD,
  );
}

async function press(driver: PageDriver, ...keys: string[]): Promise<void> {
  for (const key of keys) await driver.press(key);
}

/** Waits until the field reads `text`: the real window takes keys in its own time. */
async function expectField(driver: PageDriver, text: string): Promise<void> {
  await waitInPage(
    driver,
    `${FIELD_TEXT}
     return text === args[1] ? true : null;`,
    `the field to read ${text}`,
    CHIP_FIELD,
    text,
  ).catch(async () => expect((await chipField(driver)).text).toBe(text));
}

/** Picks "Text (action 1)" in the picker for the field, its caret after "A", and inserts it. */
async function insertOutput(driver: PageDriver): Promise<void> {
  await driver.run(
    `const field = document.querySelector(args[0]);
     field.focus();
     field.setSelectionRange(1, 1);`,
    CHIP_FIELD,
  );
  const options = await driver.run<string[]>(
    `const picker = document.querySelector('#variable-picker');
     const option = [...picker.options].find((found) => found.textContent === 'Text (action 1)');
     picker.value = option.value;
     picker.dispatchEvent(new Event('change', { bubbles: true }));
     return [...picker.querySelectorAll('optgroup option')].map((found) => found.textContent);`,
  );
  expect(options).toEqual(['Text (action 1)']);
  await driver.click('#insert-variable-button');
  expect(await chipField(driver)).toEqual({ text: 'A«1»B', focused: true });
}

/** From "A«1»B" with the caret after the chip: typing, Delete, Backspace and undo. */
async function expectTypingAroundChip(driver: PageDriver): Promise<void> {
  await press(driver, 'x', 'ArrowLeft', 'ArrowLeft', 'y');
  await expectField(driver, 'Ay«1»xB');
  await press(driver, 'Delete');
  await expectField(driver, 'AyxB');
  // One step for the typing since the insert: undo brings the chip back.
  await press(driver, 'Control+z');
  await expectField(driver, 'A«1»B');
  await press(driver, 'End', 'Backspace', 'Backspace');
  await expectField(driver, 'A');
  await press(driver, 'Control+z');
  await expectField(driver, 'A«1»B');
}

/** From "A«1»B": "A" and the chip selected with the keyboard, cut, and pasted at the end. */
async function expectCutAndPaste(driver: PageDriver): Promise<void> {
  await driver.run(`document.querySelector(args[0]).focus();`, CHIP_FIELD);
  await press(driver, 'Home', 'Shift+ArrowRight', 'Shift+ArrowRight', 'Control+x');
  await expectField(driver, 'B');
  await press(driver, 'End', 'Control+v');
  await expectField(driver, 'BA«1»');
  await press(driver, 'Control+v');
  await expectField(driver, 'BA«1»A«1»');
}

const moveSource = (driver: PageDriver, direction: 1 | -1) =>
  driver.click(`[data-move-action="s"][data-direction="${direction}"]`);

/** The field's problem mark and the sentence it points to; undefined when unmarked. */
function fieldMark(driver: PageDriver): Promise<string | null> {
  return driver.run(
    `const field = document.querySelector(args[0]);
     if (field.getAttribute('aria-invalid') !== 'true') return null;
     return document.getElementById(field.getAttribute('aria-describedby')).textContent;`,
    CHIP_FIELD,
  );
}

/** The chip's number follows its action down past the field, where Validate marks it, and back. */
async function expectNumbersFollowMoves(driver: PageDriver): Promise<void> {
  await moveSource(driver, 1);
  await expectField(driver, 'BA«2»A«2»');
  await moveSource(driver, 1);
  await expectField(driver, 'BA«3»A«3»');
  const notice = await nextNotice(driver, () => driver.click(VALIDATE));
  expect(notice.kind).toBe('error');
  expect(await fieldMark(driver)).toBe('uses the output of action 3, which runs after it.');
  await moveSource(driver, -1);
  await moveSource(driver, -1);
  await expectField(driver, 'BA«1»A«1»');
  expect(await fieldMark(driver)).toBeNull();
}

/** A click on its label puts the caret at the field's end; Enter there validates, as from an input. */
async function expectLabelAndEnter(driver: PageDriver): Promise<void> {
  await driver.click('label[for="field-text-t"]');
  await waitInPage(
    driver,
    `return document.activeElement === document.querySelector(args[0]) || null`,
    'the field to take the focus',
    CHIP_FIELD,
  );
  await press(driver, 'q');
  await expectField(driver, 'BA«1»A«1»q');
  const notice = await nextNotice(driver, () => driver.press('Enter'));
  expect(notice.kind).toBe('success');
  await expectField(driver, 'BA«1»A«1»q');
}

/**
 * A Copy to Clipboard added below: its empty text shows the output above as
 * a light chip with its note, both gone once a key is typed and back when the
 * text is deleted. Returns a screenshot of the two cards.
 */
async function expectImplicitInputChip(driver: PageDriver): Promise<Uint8Array> {
  await driver.run(
    `const picker = document.querySelector('#new-action-kind');
     picker.value = 'clipboard-set';
     picker.dispatchEvent(new Event('change', { bubbles: true }));
     document.querySelector('#add-action-button').click();`,
  );
  const implicit = () =>
    driver.run<{ chip: string; note: string } | null>(
      `const wrap = document.querySelector('.action-card:last-child .implicit-input');
       const shown = (element) => element && getComputedStyle(element).display !== 'none';
       const chip = wrap?.querySelector('.chip-implicit');
       const note = wrap?.querySelector('.implicit-note');
       return shown(chip) && shown(note) ? { chip: chip.textContent, note: note.textContent } : null;`,
    );
  expect(await implicit()).toEqual({ chip: 'Text3', note: 'Uses the output of the action above' });
  const field = '.action-card:last-child [data-action-field="text"]';
  const png = await driver.screenshot(field);
  await driver.run(`document.querySelector(args[0]).focus();`, field);
  await driver.press('z');
  await waitInPage(
    driver,
    `return document.querySelector(args[0]).value === 'z' || null`,
    'z',
    field,
  );
  expect(await implicit()).toBeNull();
  await driver.press('Backspace');
  await waitInPage(
    driver,
    `return document.querySelector(args[0]).value === '' || null`,
    '',
    field,
  );
  expect(await implicit()).toEqual({ chip: 'Text3', note: 'Uses the output of the action above' });
  return png;
}

/** Every check above in order, from the workspace; returns the implicit input's screenshot. */
export async function expectChipsWork(driver: PageDriver): Promise<Uint8Array> {
  await openChipProject(driver);
  await insertOutput(driver);
  await expectTypingAroundChip(driver);
  await expectCutAndPaste(driver);
  await expectNumbersFollowMoves(driver);
  await expectLabelAndEnter(driver);
  return expectImplicitInputChip(driver);
}
