// "Send feedback": the product site's testers page, in the user's browser.
import { APP_VERSION } from '../../identity';
import { isNativeHost, loadHostApi } from '../../host/native-host';
import { PRODUCT_SITE_URL } from '../../settings';

export function feedbackPageUrl(siteUrl = PRODUCT_SITE_URL): string {
  // The site may live below a path of its own: append rather than replace it.
  const url = new URL(`${siteUrl.replace(/\/+$/, '')}/testers`);
  url.searchParams.set('source', 'windows-app');
  url.searchParams.set('version', APP_VERSION);
  return url.toString();
}

/** A failure to open is ignored: there is nothing the user could do about it here. */
export async function openFeedbackPage(): Promise<void> {
  const url = feedbackPageUrl();
  try {
    if (isNativeHost()) {
      await (await loadHostApi()).openExternalUrl(url);
    } else {
      window.open(url, '_blank', 'noopener,noreferrer');
    }
  } catch {
    // Ignored.
  }
}
