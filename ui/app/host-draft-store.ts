import type { DraftStore } from './draft-store';
import { localDraftStore } from './draft-store';

export function hostDraftStore(): DraftStore {
  return localDraftStore();
}
