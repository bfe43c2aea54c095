// Writes the byte fixtures that let our unit tests check the shared-document format without Node:
// scripted edits as yjs encodes them, and documents yjs wrote for us to read.
//   node testing/collab/make-fixtures.mjs   (from the repository root)
import * as Y from 'yjs'
import { writeFileSync } from 'node:fs'
import { ops } from './ops.mjs'

const b64 = (bytes) => Buffer.from(bytes).toString('base64')

const scripted = [
  {
    name: 'page with marks and attributes',
    client: 11,
    transactions: [
      [['element', [], 0, 'paragraph'], ['xtext', [0], 0], ['insert', [0, 0], 0, 'Hello world', {}]],
      [['format', [0, 0], 0, 5, { bold: {} }], ['attr', [0], 'align', 'left']],
      [['insert', [0, 0], 5, ',', {}], ['delete', [0, 0], 7, 5], ['insert', [0, 0], 7, 'there 😀', { link: { href: 'https://example.org' } }]],
      [['element', [], 1, 'heading'], ['attr', [1], 'level', 2], ['xtext', [1], 0], ['insert', [1, 0], 0, 'Title', null]],
      [['remove', [], 0, 1], ['unattr', [0], 'level'], ['attr', [0], 'level', 3.5]]
    ]
  },
  {
    name: 'plain text typing and deleting',
    client: 12,
    transactions: [
      [['tinsert', 0, 'abc', null]], [['tinsert', 3, 'def', null]], [['tinsert', 1, 'X', null]],
      [['tdelete', 2, 3]], [['tinsert', 0, '😀', null]], [['tdelete', 1, 1]], [['tformat', 0, 3, { italic: true }]]
    ]
  }
]

const cases = scripted.map(({ name, client, transactions }) => {
  const doc = new Y.Doc()
  doc.clientID = client
  const updates = []
  for (const list of transactions) {
    let update = ''
    const listener = (u) => { update = b64(u) }
    doc.on('update', listener)
    doc.transact(() => { for (const op of list) ops.run(doc, op) })
    doc.off('update', listener)
    updates.push(update)
  }
  return {
    name,
    client,
    transactions,
    updates,
    state: b64(Y.encodeStateAsUpdate(doc)),
    state_vector: b64(Y.encodeStateVector(doc)),
    snapshot: b64(Y.encodeSnapshot(Y.snapshot(doc))),
    dump: ops.dump(doc)
  }
})

// Two writers editing at once, with updates that arrive before what they build on.
const a = new Y.Doc(); a.clientID = 21
const b = new Y.Doc(); b.clientID = 22
const fromA = []
const fromB = []
a.on('update', (u) => fromA.push(b64(u)))
b.on('update', (u) => fromB.push(b64(u)))
for (let i = 0; i < 30; i++) {
  ops.random(a, 100 + i, true)
  ops.random(b, 200 + i, true)
}
const pending = {
  name: 'concurrent writers, delivered in reverse',
  updates: [...fromB].reverse().concat(fromA),
  dump: (() => {
    const merged = new Y.Doc()
    for (const u of [...fromA, ...fromB]) Y.applyUpdate(merged, Buffer.from(u, 'base64'))
    return ops.dump(merged)
  })()
}

const path = new URL('../../collab/yjs/tests/fixtures/yjs-13.6.json', import.meta.url)
writeFileSync(path, JSON.stringify({ yjs: '13.6', cases, pending }, null, 1) + '\n')
console.log('wrote', path.pathname)
