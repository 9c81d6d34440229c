// Damaged copies of the real sample files (bytes changed, cut short, pieces
// repeated), seeded so that a failure repeats: each opens, or is refused with
// one of the import's sentences, quickly; nothing else is ever thrown.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { compileWorkflow } from '../compile/workflow';
import { NOT_A_PROJECT } from '../project-file/json';
import { DAMAGED_PROPERTY_LIST, openImportedFile, SIGNED_SHORTCUT } from './open-file';
import { seededRandom } from './fixtures';
import { NOT_A_SHORTCUT } from './reader';

const SAMPLES = '../shared/shortcut-samples';
const MUTATIONS = 10_000;
const SENTENCES = new Set([
  SIGNED_SHORTCUT,
  DAMAGED_PROPERTY_LIST,
  NOT_A_SHORTCUT,
  NOT_A_PROJECT,
  'Unsupported Stepwright project version.',
  'The project contains invalid workflow settings.',
  'The project contains invalid or unsupported actions.',
]);

type Random = () => number;
const below = (random: Random, n: number) => Math.floor(random() * n);

/** The file with a few bytes changed, cut short, or a piece of it repeated. */
function mutated(file: Uint8Array, random: Random): Uint8Array {
  let bytes = file.slice();
  for (let step = 1 + below(random, 3); step > 0; step -= 1) {
    const at = below(random, bytes.length);
    switch (below(random, 3)) {
      case 0:
        for (let n = 1 + below(random, 8); n > 0; n -= 1) {
          bytes[below(random, bytes.length)] = below(random, 256);
        }
        break;
      case 1:
        bytes = bytes.slice(0, at);
        break;
      default: {
        const piece = bytes.slice(at, at + 1 + below(random, 64));
        const to = below(random, bytes.length);
        bytes = Uint8Array.from([...bytes.subarray(0, to), ...piece, ...bytes.subarray(to)]);
      }
    }
    if (bytes.length === 0) break;
  }
  return bytes;
}

describe('damaged copies of the sample files', () => {
  const files = readdirSync(SAMPLES)
    .filter((name) => name.endsWith('.shortcut'))
    .map((name) => new Uint8Array(readFileSync(join(SAMPLES, name))));

  it(`open or are refused with a sentence, ${MUTATIONS} of them`, () => {
    const random = seededRandom(2026);
    let slowest = 0;
    const outcomes = { opened: 0, refused: 0 };
    for (let i = 0; i < MUTATIONS; i += 1) {
      const bytes = mutated(files[below(random, files.length)], random);
      const started = performance.now();
      try {
        const { project } = openImportedFile(bytes, 'Damaged.shortcut');
        // What opened can be written back.
        compileWorkflow(project);
        outcomes.opened += 1;
      } catch (error) {
        expect(error).toBeInstanceOf(Error);
        const { message, cause } = error as Error;
        // Text that is not JSON gets the JSON reader's own sentence, as every import does.
        if (!SENTENCES.has(message) && !(cause instanceof SyntaxError)) {
          throw new Error(`Mutation ${i} gave: ${message}`, { cause: error });
        }
        outcomes.refused += 1;
      }
      slowest = Math.max(slowest, performance.now() - started);
    }
    // A guard against a hang, not a timing: the budget is checked by a benchmark.
    expect(slowest).toBeLessThan(1000);
    expect(outcomes.opened).toBeGreaterThan(0);
    expect(outcomes.refused).toBeGreaterThan(0);
  });
});
