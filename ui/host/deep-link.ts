// The start deep links and the new-deep-link event.
import { listenHostEvent } from './core';
import { hostBridge, type Unsubscribe } from './bridge';

// The host's event raised when it captures a deep link.
export const NEW_DEEP_LINK_EVENT = 'new-deep-link';

// A list of URL texts, or undefined when the process was not started with one.
export async function getStartDeepLinks(): Promise<string[] | undefined> {
  return (await hostBridge().request({ kind: 'start-deep-links' })) as string[] | undefined;
}

export function onDeepLink(handler: (urls: string[]) => void): Promise<Unsubscribe> {
  return listenHostEvent(NEW_DEEP_LINK_EVENT, (payload) => handler(payload as string[]));
}
