#pragma once
// The fixed-width records of the text batches for upload, written and read
// by the platform's record engine; here the value helpers the layouts share.
#include <QDate>
#include <QString>
#include <platform/decimal.h>
#include <platform/registrofixo.h>

namespace zuli::nfse::texto {

using platform::registro::Ajuste;
using platform::registro::CampoFixo;
using platform::registro::LerRegistro;
using platform::registro::MontarRegistro;
using platform::registro::TamanhoRegistro;

// The value rounded to `casas` decimals, in digits with the decimals implied.
QString ValorImplicito(const platform::Decimal& valor, int casas);
// A date as "yyyyMMdd".
QString DataAmd(const QDate& data);
// The first `largura` characters, line breaks as blanks, trimmed.
QString TextoCortado(const QString& texto, int largura);

}  // namespace zuli::nfse::texto
