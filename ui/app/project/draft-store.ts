// Where the draft lives: a file in the profile folder inside the host
// (host-draft-store.ts), the browser's local storage outside it (here). Each
// store keeps an unreadable draft aside, unchanged, where saving never reaches it.

export interface DraftStore {
  /** The draft's text; undefined when there is none. */
  read(): Promise<string | undefined>;
  /** Replaces the draft. */
  save(text: string): Promise<void>;
  /** Moves the draft aside unchanged, beside any kept earlier. */
  keepAside(): Promise<void>;
}

export const DRAFT_KEY = 'flowkiln.draft';
/** The first draft kept aside; later ones get " 2", " 3"… after it. */
export const KEPT_ASIDE_KEY = 'flowkiln.draft.unreadable';

export function localDraftStore(storage: Storage = localStorage): DraftStore {
  return {
    read: async () => storage.getItem(DRAFT_KEY) ?? undefined,
    save: async (text) => storage.setItem(DRAFT_KEY, text),
    keepAside: async () => {
      const text = storage.getItem(DRAFT_KEY);
      if (text === null) return;
      let key = KEPT_ASIDE_KEY;
      for (let n = 2; storage.getItem(key) !== null; n += 1) key = `${KEPT_ASIDE_KEY} ${n}`;
      storage.setItem(key, text);
      storage.removeItem(DRAFT_KEY);
    },
  };
}
