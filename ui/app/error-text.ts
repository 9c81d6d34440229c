// The text of a thrown value as the user sees it.
export const FALLBACK_ERROR = 'Shortcut creation failed.';

export function errorText(thrown: unknown): string {
  if (thrown instanceof Error) return thrown.message || FALLBACK_ERROR;
  // Backend errors are plain objects carrying a message.
  if (typeof thrown === 'object' && thrown !== null && 'message' in thrown) {
    const message = (thrown as { message: unknown }).message;
    if (typeof message === 'string' && message !== '') return message;
  }
  if (thrown === undefined || thrown === null) return FALLBACK_ERROR;
  const text = String(thrown);
  return text === '' ? FALLBACK_ERROR : text;
}
