// The JSON report's second validator: ajv in strict mode, draft 2020-12.
// usage: node validate.js SCHEMA < DOCUMENTS
// DOCUMENTS is JSON Lines, one document a line; for each, one line out:
// "valid", or "invalid" and the first errors. Exit status 0 when the schema
// compiles, whatever the documents; 2 when it does not.
"use strict";
const fs = require("fs");
const Ajv2020 = require("ajv/dist/2020");

const schema = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const ajv = new Ajv2020({ strict: true, allErrors: false });
let validate;
try {
  validate = ajv.compile(schema);
} catch (error) {
  console.log(`the schema does not compile in strict mode: ${error.message}`);
  process.exit(2);
}
const lines = fs.readFileSync(0, "utf8").split("\n").filter((line) => line !== "");
const out = [];
for (const line of lines) {
  if (validate(JSON.parse(line))) {
    out.push("valid");
  } else {
    const first = validate.errors.slice(0, 3).map((e) => `${e.instancePath} ${e.message}`);
    out.push(`invalid ${first.join("; ")}`);
  }
}
process.stdout.write(out.map((line) => line + "\n").join(""));
