// Hands an address to the user's default browser; the host refuses every
// scheme but http, https, mailto and tel.
import { hostBridge } from './bridge';

export async function openExternalUrl(url: string): Promise<void> {
  await hostBridge().request({ kind: 'open-url', url });
}
