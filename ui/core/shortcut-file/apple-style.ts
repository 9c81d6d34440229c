// Seeded random shortcuts of the kind Apple's app writes, for the tests and
// benchmarks of opening: a UUID on every action, references to earlier
// actions' outputs (in text-token strings and single attachments), values of
// every property-list type in nested dictionaries and arrays, identifiers no
// kind covers, and the document's own top-level keys.
import { emptyDict, PlistReal, type PlistDict, type PlistValue } from '../plist/values';
import { plistXml } from '../plist/write';

type Random = () => number;

function pick<T>(random: Random, choices: readonly T[]): T {
  return choices[Math.floor(random() * choices.length)];
}

const dict = (members: Record<string, PlistValue>): PlistDict =>
  Object.assign(emptyDict(), members);

function randomUuid(random: Random): string {
  const hex = () =>
    Math.floor(random() * 16)
      .toString(16)
      .toUpperCase();
  const group = (n: number) => Array.from({ length: n }, hex).join('');
  return `${group(8)}-${group(4)}-4${group(3)}-A${group(3)}-${group(12)}`;
}

// Fields of known actions get text their cards accept; other values may be empty.
const FIELD_TEXTS = ['Hello', 'a\rb', 'line\nnext', '&<>"\'', '😀 ß', ' spaced '];
const TEXTS = [...FIELD_TEXTS, '', '{{Not a token}}'];

function randomScalar(random: Random): PlistValue {
  switch (Math.floor(random() * 8)) {
    case 0:
      return Math.floor(random() * 2000) - 1000;
    case 1:
      return pick(random, [9007199254740993n, -9223372036854775808n, 18446744073709551615n]);
    case 2:
      return new PlistReal(pick(random, [0, 1, -2.5, 1.3999999999999999, 1e-7, 12345.678]));
    case 3:
      return random() < 0.5;
    case 4:
      return Uint8Array.from({ length: Math.floor(random() * 6) }, () =>
        Math.floor(random() * 256),
      );
    case 5:
      return new Date(Date.UTC(2019, Math.floor(random() * 12), 1 + Math.floor(random() * 28), 8));
    default:
      return pick(random, TEXTS);
  }
}

function randomValue(random: Random, depth: number): PlistValue {
  const roll = random();
  if (depth < 3 && roll < 0.15) {
    return Array.from({ length: Math.floor(random() * 4) }, () => randomValue(random, depth + 1));
  }
  if (depth < 3 && roll < 0.3) {
    const nested = emptyDict();
    for (let i = Math.floor(random() * 4); i > 0; i -= 1) {
      nested[pick(random, ['Key', 'Value', 'Items', '__proto__', 'x y'])] = randomValue(
        random,
        depth + 1,
      );
    }
    return nested;
  }
  return randomScalar(random);
}

function output(uuid: string, name: string, random: Random): PlistDict {
  const reference = dict({ OutputName: name, OutputUUID: uuid, Type: 'ActionOutput' });
  if (random() < 0.2) {
    reference.Aggrandizements = [
      dict({ Type: 'WFPropertyVariableAggrandizement', PropertyName: 'Name' }),
    ];
  }
  return reference;
}

function reference(uuids: readonly string[], random: Random): PlistDict {
  const uuid = pick(random, uuids);
  const ref = output(uuid, pick(random, ['Text', 'Dictionary', 'Repeat Item']), random);
  if (random() < 0.5) return dict({ Value: ref, WFSerializationType: 'WFTextTokenAttachment' });
  return dict({
    Value: dict({ string: 'Hi \uFFFC!', attachmentsByRange: dict({ '{3, 1}': ref }) }),
    WFSerializationType: 'WFTextTokenString',
  });
}

const IDENTIFIERS = [
  'is.workflow.actions.gettext',
  'is.workflow.actions.comment',
  'is.workflow.actions.notification',
  'is.workflow.actions.showresult',
  'is.workflow.actions.getvariable',
  'is.workflow.actions.dictionary',
  'is.workflow.actions.conditional',
  'is.workflow.actions.choosefrommenu',
  'is.workflow.actions.url',
  'com.example.notes.CreateNoteIntent',
];

/** One Apple action: a text, comment or notification as the app writes them, or any other. */
function randomAction(random: Random, uuids: string[]): PlistDict {
  const uuid = randomUuid(random);
  const identifier = pick(random, IDENTIFIERS);
  const params = dict({ UUID: uuid });
  if (identifier === 'is.workflow.actions.gettext')
    params.WFTextActionText = pick(random, FIELD_TEXTS);
  else if (identifier === 'is.workflow.actions.comment') params.WFCommentActionText = 'Note';
  else if (identifier === 'is.workflow.actions.notification') {
    params.WFNotificationActionTitle = 'Done';
    params.WFNotificationActionBody = pick(random, FIELD_TEXTS);
    params.WFNotificationActionSound = random() < 0.5;
  } else {
    for (let i = Math.floor(random() * 4); i > 0; i -= 1) {
      params[pick(random, ['WFInput', 'WFItems', 'WFValue', 'Count', 'Show-WFInput'])] =
        randomValue(random, 0);
    }
  }
  if (uuids.length > 0 && random() < 0.5) params.WFInput = reference(uuids, random);
  if (random() < 0.2) params.WFShowWhenRun = false;
  uuids.push(uuid);
  return dict({ WFWorkflowActionIdentifier: identifier, WFWorkflowActionParameters: params });
}

/** A workflow document of `count` actions, the same for the same random source. */
export function appleStyleShortcut(random: Random, count: number): PlistDict {
  const uuids: string[] = [];
  return dict({
    WFWorkflowActions: Array.from({ length: count }, () => randomAction(random, uuids)),
    WFWorkflowClientRelease: '2.2.2',
    WFWorkflowClientVersion: '900',
    WFWorkflowHasShortcutInputVariables: random() < 0.5,
    WFWorkflowIcon: dict({
      WFWorkflowIconGlyphNumber: 59446,
      WFWorkflowIconStartColor: 4251333119,
      WFWorkflowIconImageData: Uint8Array.of(),
    }),
    WFWorkflowImportQuestions:
      random() < 0.5
        ? []
        : [dict({ ParameterKey: 'WFInput', Category: 'Parameter', DefaultValue: '' })],
    WFWorkflowInputContentItemClasses: ['WFAppStoreAppContentItem', 'WFStringContentItem'],
    WFWorkflowMinimumClientVersion: 900,
    WFWorkflowMinimumClientVersionString: '900',
    WFWorkflowOutputContentItemClasses: [],
    WFWorkflowTypes: random() < 0.5 ? ['NCWidget', 'WatchKit'] : ['ActionExtension'],
  });
}

/** The document as XML property-list text. */
export function plistDocumentText(document: PlistValue): string {
  return `<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">${plistXml(document)}</plist>\n`;
}
