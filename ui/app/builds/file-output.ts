// Writing files: through the native commands inside the host, as downloads
// in a plain browser. Each gives the path (or, for a download, the file name).
import { isNativeHost, loadHostApi } from '../../host/native-host';
import type { Screen } from '../app';

export const SIGNING_OUTSIDE_HOST = 'Signing is available in the installed Windows app.';

export interface SignedShortcut {
  path: string;
  bytes: Uint8Array;
}

/** A download in a plain browser: the file's name stands for its path. */
function download(screen: Screen, fileName: string, type: string, text: string): string {
  screen.offerDownload(fileName, type, text);
  return fileName;
}

export async function saveUnsignedFile(screen: Screen, stem: string, xml: string): Promise<string> {
  if (!isNativeHost()) {
    return download(screen, `${stem}.unsigned.shortcut`, 'application/octet-stream', xml);
  }
  const host = await loadHostApi();
  return (await host.saveUnsignedShortcut({ name: stem, xml })).path;
}

export async function signShortcut(stem: string, xml: string): Promise<SignedShortcut> {
  if (!isNativeHost()) throw new Error(SIGNING_OUTSIDE_HOST);
  const host = await loadHostApi();
  const signed = await host.signAndStageShortcut({ name: stem, xml });
  return { path: signed.path, bytes: Uint8Array.from(signed.bytes) };
}

export async function saveProjectFile(screen: Screen, stem: string, json: string): Promise<string> {
  if (!isNativeHost()) {
    return download(screen, `${stem}.stepwright.json`, 'application/json', json);
  }
  const host = await loadHostApi();
  return (await host.saveProject({ name: stem, json })).path;
}
