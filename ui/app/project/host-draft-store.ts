// Inside the host the draft is a file in the profile folder, written through a
// native command: the web view's own storage reaches the disk on WebKit's
// schedule, which a kill a second after a change can beat.
import { loadHostApi } from '../../host/native-host';
import type { DraftStore } from './draft-store';

export function hostDraftStore(): DraftStore {
  return {
    read: async () => (await loadHostApi()).readDraft(),
    save: async (text) => (await loadHostApi()).saveDraft(text),
    keepAside: async () => {
      await (await loadHostApi()).keepDraftAside();
    },
  };
}
