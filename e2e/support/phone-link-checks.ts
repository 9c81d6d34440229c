// The iPhone panel after a Sign & stage, checked the way a phone uses it: the
// code read back from the screen, and the link it holds fetched.
import { expect } from 'vitest';
import { shownIn, type PageDriver } from './page-driver';
import { readQrCode } from './qr-reader';

/**
 * The panel's QR code, read from a screenshot, is the link shown, and the link
 * serves exactly the signed file as an attachment named `fileName`.
 */
export async function expectPhoneLinkServes(
  driver: PageDriver,
  signed: Uint8Array,
  fileName: string,
): Promise<void> {
  await shownIn(driver, '#phone-link-panel #phone-link-qr');
  const link = await driver.run<{ text: string; href: string }>(
    `const link = document.querySelector('#phone-link-url');
     return { text: link.textContent, href: link.getAttribute('href') };`,
  );
  expect(link.href).toBe(link.text);
  expect(await readQrCode(await driver.screenshot('#phone-link-qr'))).toBe(link.text);

  const answer = await fetch(link.text);
  expect(answer.status).toBe(200);
  expect(answer.headers.get('content-type')).toBe('application/octet-stream');
  expect(answer.headers.get('content-disposition')).toBe(`attachment; filename="${fileName}"`);
  expect(new Uint8Array(await answer.arrayBuffer())).toEqual(new Uint8Array(signed));
}
