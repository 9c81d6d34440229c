// What an edit costs on the page's thread while a build's marks are live:
// checking the 500-action project again and moving the marks.
import { bench, describe } from 'vitest';
import { recheckProblems } from '../../ui/app/problems/marks';
import { initialPageState, type PageState } from '../../ui/app/state';
import { openImportedFile } from '../../ui/core/index';
import { appleStyleShortcut, plistDocumentText } from '../../ui/core/shortcut-file/apple-style';
import { seededRandom } from '../../ui/core/shortcut-file/fixtures';
import { everyKindProject } from '../../ui/core/validate/fixtures';

/** A page after a build found problems, holding a valid project of 500 actions. */
function livePage(actions = everyKindProject(500).actions): PageState {
  const page = initialPageState();
  page.projectActions = actions;
  page.projectNameDraft = 'Every kind';
  page.marksLive = true;
  recheckProblems(page);
  return page;
}

/** An edit of one text field, as typing stores it, and the check that follows. */
function edit(page: PageState, index: number, values: readonly string[]) {
  const action = page.projectActions[index];
  let turn = 0;
  return () => {
    turn += 1;
    action.params.text = values[turn % values.length];
    recheckProblems(page);
  };
}

describe('live check of 500 actions on an edit', () => {
  // Where the edited field stands does not matter: the whole project is checked.
  const lastText = (page: PageState) =>
    page.projectActions.map((action) => action.kind).lastIndexOf('text');

  const typing = livePage();
  bench('typing that changes no mark', edit(typing, lastText(typing), ['Hello', 'Hello!']));

  const breaking = livePage();
  bench(
    'an edit that marks and clears a field',
    edit(breaking, lastText(breaking), ['', '{{Nowhere}}', 'Hello']),
  );

  // Not budgeted: a character XML cannot carry sends every check through the
  // compiler, as rare as such a character is.
  const spoiled = livePage();
  bench(
    'with a character XML cannot carry',
    edit(spoiled, lastText(spoiled), ['\u0001', '\u0002']),
  );
});

describe('live check of an opened shortcut of 500 actions on an edit', () => {
  // Written the way Apple's app writes it: most actions kept, references between them.
  const xml = plistDocumentText(appleStyleShortcut(seededRandom(500), 500));
  const { project } = openImportedFile(xml, 'Apple style.shortcut');
  const page = livePage(project.actions);
  const text = page.projectActions.findIndex((action) => action.kind === 'text');
  bench('typing that changes no mark', edit(page, text, ['Hello', 'Hello!']));
});
