// The draft at start: the project is the draft's, or, when the draft cannot be
// read, the sample project while the draft is kept aside unchanged. Saving
// starts only after that, so the draft is never overwritten unread.
import { nameFieldText, type PageState } from '../state';
import { readDraft } from './draft-format';
import type { DraftSaving } from './draft-saving';
import type { DraftStore } from './draft-store';
import { setCloudLinkFields } from './project-snapshot';

export const UNREADABLE_DRAFT_WARNING =
  'Your last project could not be restored; it was kept aside and a sample project was opened.';

export function restoredDraftMessage(name: string, count: number): string {
  return `Restored “${name}” with ${count} actions, as you left it.`;
}

export async function restoreDraft(
  page: PageState,
  saving: DraftSaving,
  store: DraftStore,
): Promise<void> {
  try {
    const text = await store.read();
    if (text === undefined) {
      saving.store = store;
      return;
    }
    const draft = readDraft(text);
    page.projectName = draft.name;
    page.projectNameDraft = draft.typedName;
    page.projectActions = draft.actions;
    page.projectWorkflow = draft.workflow;
    page.projectKeptWorkflow = draft.keptWorkflow;
    setCloudLinkFields(page, draft.cloud);
    saving.store = store;
    const message = restoredDraftMessage(nameFieldText(page), draft.actions.length);
    page.startNotice = { text: { message }, shownIn: undefined };
  } catch {
    page.startNotice = { text: { warning: UNREADABLE_DRAFT_WARNING }, shownIn: undefined };
    try {
      await store.keepAside();
      saving.store = store;
    } catch {
      // Saving stays off for this start: it would overwrite the draft.
    }
  }
}
