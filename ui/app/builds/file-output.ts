// Writing files: through the native commands inside the host, as downloads
// in a plain browser. Each gives the path (or, for a download, the file name).
import { isNativeHost, loadHostApi } from '../../host/native-host';

export const SIGNING_OUTSIDE_HOST = 'Signing is available in the installed Windows app.';

export interface SignedShortcut {
  path: string;
  bytes: Uint8Array;
}

function offerDownload(fileName: string, type: string, text: string): string {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  // The browser has taken the file once the click's task is over.
  setTimeout(() => URL.revokeObjectURL(url), 0);
  return fileName;
}

export async function saveUnsignedFile(stem: string, xml: string): Promise<string> {
  if (!isNativeHost()) {
    return offerDownload(`${stem}.unsigned.shortcut`, 'application/octet-stream', xml);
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

export async function saveProjectFile(stem: string, json: string): Promise<string> {
  if (!isNativeHost()) {
    return offerDownload(`${stem}.stepwright.json`, 'application/json', json);
  }
  const host = await loadHostApi();
  return (await host.saveProject({ name: stem, json })).path;
}
