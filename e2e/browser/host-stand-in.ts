// The native host's bridge played in Chromium, for what only the host does:
// signing (a plain browser gets "Signing is available in the installed
// Windows app.") and deep links. With it the page takes its host path, as in
// the real window; the signing command asks the stand-in's signing service as
// the host does and writes the signed file into `downloads`. Any other command
// is refused.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { loadBuildSettings } from '../../config/load-settings';
import { BRIDGE_NAME } from '../../ui/host/bridge';

interface SignRequest {
  name: string;
  xml: string;
}

async function signAndSave(request: SignRequest, downloads: string) {
  const answer = await fetch(loadBuildSettings().FLOWKILN_SIGNING_ENDPOINT, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ shortcutName: request.name, shortcut: request.xml }),
  });
  if (!answer.ok) throw new Error(`The signing service answered ${answer.status}.`);
  const bytes = new Uint8Array(await answer.arrayBuffer());
  const path = join(downloads, `${request.name}.signed.shortcut`);
  await writeFile(path, bytes);
  return { path, bytes: [...bytes] };
}

/** The page's sink for host events, kept where a test can reach it. */
const EVENT_SINK = 'flowkilnStandInEvents';

/**
 * Plays the host for the page, which was started with `startLinks` (none:
 * started without a link).
 */
export async function standInForHost(
  page: Page,
  downloads: string,
  startLinks?: string[],
): Promise<void> {
  await page.exposeBinding('flowkilnStandInSign', (_source, request: SignRequest) =>
    signAndSave(request, downloads),
  );
  await page.addInitScript(
    ({ name, sinkName, links }: { name: string; sinkName: string; links?: string[] }) => {
      const scope = window as unknown as Record<string, unknown>;
      scope[name] = {
        async request(message: { kind: string; command?: string; args?: { request?: unknown } }) {
          // Deep links are the only event the page listens to.
          if (message.kind === 'listen') return 1;
          if (message.kind === 'start-deep-links') return links;
          if (message.kind === 'invoke' && message.command === 'sign_and_stage_shortcut') {
            const sign = scope.flowkilnStandInSign as (request: unknown) => Promise<unknown>;
            return sign(message.args?.request);
          }
          throw 'The host did not understand the request.';
        },
        setEventSink(sink: unknown) {
          scope[sinkName] = sink;
        },
      };
    },
    { name: BRIDGE_NAME, sinkName: EVENT_SINK, links: startLinks },
  );
}

/** The host announces links to the running page, as when a second start hands them over. */
export async function announceDeepLinks(page: Page, urls: string[]): Promise<void> {
  await page.evaluate(
    ({ sinkName, links }) => {
      const sink = (window as unknown as Record<string, unknown>)[sinkName];
      (sink as (listenerId: number, payload: unknown) => void)(1, links);
    },
    { sinkName: EVENT_SINK, links: urls },
  );
}
