// Anonymous usage events: tied to a random id of this installation, never to an
// account. Recording is never waited for and its failures are never shown.
import { APP_VERSION } from '../identity';
import type { CloudClient } from './client';

export const INSTALLATION_ID_KEY = 'flowkiln-installation-id';
export const ANALYTICS_SWITCH_KEY = 'flowkiln-anonymous-analytics';

export type EventMetadata = Record<string, string | number | boolean>;

// Local storage can be unavailable or full; analytics must never break the page for it.
function readItem(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeItem(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Nothing to do: the switch or marker simply is not kept.
  }
}

export function analyticsEnabled(): boolean {
  return readItem(ANALYTICS_SWITCH_KEY) !== 'off';
}

export function setAnalyticsEnabled(on: boolean): void {
  writeItem(ANALYTICS_SWITCH_KEY, on ? 'on' : 'off');
}

export function installationId(): string {
  const stored = readItem(INSTALLATION_ID_KEY);
  if (stored) return stored;
  const made = crypto.randomUUID();
  writeItem(INSTALLATION_ID_KEY, made);
  return made;
}

export function onceMarkerKey(event: string): string {
  return `flowkiln-event-${APP_VERSION}-${event}`;
}

/** Starts recording one event; callers do not wait for it. */
export function trackEvent(cloud: CloudClient, event: string, metadata: EventMetadata = {}): void {
  if (!analyticsEnabled()) return;
  void (async () => {
    try {
      await cloud.from('product_events').insert({
        installation_id: installationId(),
        event_name: event,
        app_version: APP_VERSION,
        metadata,
      });
    } catch {
      // Swallowed: nothing is shown, queued or retried.
    }
  })();
}

/** Records an event at most once per application version on this installation. */
export function trackOncePerVersion(
  cloud: CloudClient,
  event: string,
  metadata: EventMetadata = {},
): void {
  if (!analyticsEnabled()) return;
  const marker = onceMarkerKey(event);
  if (readItem(marker) !== null) return;
  // Written before the insert and kept whatever its outcome: a failed event is not retried.
  writeItem(marker, new Date().toISOString());
  trackEvent(cloud, event, metadata);
}
