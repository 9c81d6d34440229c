// What an edit costs on the page's thread while a build's marks are live:
// checking the 500-action project again and moving the marks.
import { bench, describe } from 'vitest';
import { recheckProblems } from '../../ui/app/problems/marks';
import { initialPageState, type PageState } from '../../ui/app/state';
import { everyKindProject } from '../../ui/core/validate/fixtures';

/** A page after a build found problems, holding a valid project of `count` actions. */
function livePage(): PageState {
  const page = initialPageState();
  page.projectActions = everyKindProject(500).actions;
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
