// Where a followed sign-in link may send the browser. Like the hosted service, an
// address outside the allow-list falls back to the site address instead of
// turning the backend into an open redirector.
import { isLoopbackHostname } from './http-util';

/** The application's own deep link; also where links without an allowed address go. */
export const SITE_URL = 'stepwright://auth';

export function isAllowedRedirect(value: string): boolean {
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return false;
  }
  if (url.protocol === 'stepwright:') return url.host === 'auth';
  // The page served outside the host in development and browser tests.
  return (
    (url.protocol === 'http:' || url.protocol === 'https:') && isLoopbackHostname(url.hostname)
  );
}

export function chooseRedirect(value: string | null | undefined): string {
  return value && isAllowedRedirect(value) ? value : SITE_URL;
}

/** Adds values to a redirect address, in its query or in its fragment. */
export function withParams(
  address: string,
  params: Record<string, string>,
  inFragment: boolean,
): string {
  const url = new URL(address);
  if (inFragment) {
    url.hash = new URLSearchParams(params).toString();
  } else {
    for (const [key, value] of Object.entries(params)) url.searchParams.set(key, value);
  }
  return url.toString();
}
