// The page thread's share of saving the draft of a 500-action project: the
// draft text, then the bridge message the host receives it in (the bridge
// script sends `JSON.stringify({ id, message })`). Typing saves at most once
// per pause, so this is paid once per word, not per key.
import { bench, describe } from 'vitest';
import { draftText } from '../../ui/app/project/draft-format';
import { initialPageState } from '../../ui/app/state';
import { everyKindProject } from '../../ui/core/validate/fixtures';

const page = initialPageState();
page.projectActions = everyKindProject(500).actions;
page.projectNameDraft = 'Morning routine, typed';

describe('draft of 500 actions', () => {
  bench('draft text and bridge message', () => {
    const text = draftText(page);
    JSON.stringify({ id: 1, message: { kind: 'invoke', command: 'save_draft', args: { text } } });
  });
});
