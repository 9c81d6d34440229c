// The binary reader against libplist's writer: every type read with the type
// it was written with, and damaged files refused, never read past their end.
import { describe, expect, it } from 'vitest';
import { binaryPlistOf } from '../../testing/plistutil';
import { readBinaryPlist } from './binary';
import { readXmlPlist } from './read';
import { plistXml } from './write';
import { NotAPropertyList, PlistReal, plistEqual, type PlistValue } from './values';

const xml = (body: string) =>
  `<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">${body}</plist>`;

const EVERY_TYPE = `<dict>
  <key>integer</key><integer>42</integer>
  <key>negative</key><integer>-7</integer>
  <key>largest</key><integer>9223372036854775807</integer>
  <key>smallest</key><integer>-9223372036854775808</integer>
  <key>whole real</key><real>1</real>
  <key>real</key><real>1.3999999999999999</real>
  <key>yes</key><true/><key>no</key><false/>
  <key>data</key><data>AAEC/w==</data>
  <key>date</key><date>2019-05-01T10:20:30Z</date>
  <key>text</key><string>ASCII</string>
  <key>unicode</key><string>Grüße ☕ 😀 \uFFFC</string>
  <key>carriage return</key><string>a&#13;b</string>
  <key>__proto__</key><array><dict/><array/><string></string></array>
</dict>`;

describe('reading binary property lists', () => {
  const bytes = binaryPlistOf(xml(EVERY_TYPE));
  const value = readBinaryPlist(bytes);

  it('reads every type as the XML form of the same document does', () => {
    expect(plistEqual(value, readXmlPlist(xml(EVERY_TYPE)))).toBe(true);
  });

  it.each([
    ['whole real', new PlistReal(1)],
    ['integer', 42],
    ['largest', 9223372036854775807n],
    ['smallest', -9223372036854775808n],
    ['carriage return', 'a\rb'],
  ] as [string, PlistValue][])('keeps the type and value of %s', (key, expected) => {
    const member = (value as Record<string, PlistValue>)[key];
    expect(plistEqual(member, expected)).toBe(true);
    expect(member instanceof PlistReal).toBe(expected instanceof PlistReal);
  });

  it('writes back as XML that reads as the same value, carriage return included', () => {
    expect(plistEqual(readXmlPlist(xml(plistXml(value))), value)).toBe(true);
  });
});

/** A binary property list of hand-made objects (each given as its bytes), references one byte wide. */
function handMade(objects: number[][], top = 0, countOverride?: number): Uint8Array {
  const body: number[] = [...'bplist00'].map((c) => c.charCodeAt(0));
  const offsets: number[] = [];
  for (const object of objects) {
    offsets.push(body.length);
    body.push(...object);
  }
  const table = body.length;
  body.push(...offsets);
  const u64 = (n: number) => [0, 0, 0, 0, 0, 0, 0, n];
  body.push(
    0,
    0,
    0,
    0,
    0,
    0,
    1,
    1,
    ...u64(countOverride ?? objects.length),
    ...u64(top),
    ...u64(table),
  );
  return Uint8Array.from(body);
}

describe('damaged binary property lists', () => {
  const good = handMade([
    [0xa1, 0x01],
    [0x51, 0x41],
  ]); // ["A"]

  it('reads the hand-made file it damages below', () => {
    expect(readBinaryPlist(good)).toEqual(['A']);
  });

  it.each([
    ['cut short', good.subarray(0, good.length - 5)],
    ['only the header', good.subarray(0, 8)],
    ['an object that contains itself', handMade([[0xa1, 0x00]])],
    [
      'a dictionary inside itself',
      handMade([
        [0xd1, 0x01, 0x00],
        [0x51, 0x41],
      ]),
    ],
    [
      'a reference out of range',
      handMade([
        [0xa1, 0x07],
        [0x51, 0x41],
      ]),
    ],
    ['an object count larger than the file', handMade([[0x51, 0x41]], 0, 200)],
    ['a top object out of range', handMade([[0x51, 0x41]], 3)],
    ['a string longer than the file', handMade([[0x5f, 0x10, 0xff, 0x41]])],
    [
      'a length of eight bytes',
      handMade([[0x4f, 0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff]]),
    ],
    [
      'a key that is not text',
      handMade([
        [0xd1, 0x01, 0x01],
        [0x10, 0x01],
      ]),
    ],
    ['an unknown type', handMade([[0x70]])],
    [
      'an offset table past the trailer',
      (() => {
        const bytes = good.slice();
        bytes[bytes.length - 1] = 0xf0;
        return bytes;
      })(),
    ],
  ])('refuses %s', (_, bytes) => {
    expect(() => readBinaryPlist(bytes)).toThrow(NotAPropertyList);
  });

  it('refuses nesting deeper than any shortcut, instead of exhausting the stack', () => {
    const depth = 2000;
    // References of one byte reach 255 objects; use two bytes here.
    const body: number[] = [...'bplist00'].map((c) => c.charCodeAt(0));
    const offsets: number[] = [];
    for (let i = 0; i < depth; i += 1) {
      offsets.push(body.length);
      body.push(...(i < depth - 1 ? [0xa1, (i + 1) >> 8, (i + 1) & 0xff] : [0xa0]));
    }
    const table = body.length;
    for (const offset of offsets) body.push(offset >> 16, (offset >> 8) & 0xff, offset & 0xff);
    const u64 = (n: number) => [0, 0, 0, 0, 0, 0, n >> 8, n & 0xff];
    body.push(
      0,
      0,
      0,
      0,
      0,
      0,
      3,
      2,
      ...u64(depth),
      ...u64(0),
      0,
      0,
      0,
      0,
      0,
      table >> 16,
      (table >> 8) & 0xff,
      table & 0xff,
    );
    expect(() => readBinaryPlist(Uint8Array.from(body))).toThrow(NotAPropertyList);
  });
});
