// The post pipeline: the new row's values, the user stamps, numbering, the
// built-in checks and the register's own; then the apply and the paired
// lookups' synchronisation.
#include "register_internal.h"

#include <QScopeGuard>
#include <algorithm>
#include <limits>

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/session.h>
#include <platform/text.h>

#include "datasets/dataset_store.h"

#include <QPointer>
#include <QRegularExpression>

namespace platform {

using namespace registro;

static QString mensagemInvalido(const Field& f) {
  return QStringLiteral("Valor inválido para o campo \"%1\".").arg(f.def().displayLabel());
}

// A value outside the column's bounds, said with the bounds.
static QString mensagemFaixa(const Field& f, const ColumnDef& c, const QVariant& v) {
  const auto texto = [&f](const QVariant& x) {
    return EhNumerico(f.type()) ? Decimal::fromVariant(x).toString().replace(QLatin1Char('.'), QLatin1Char(','))
                                : x.toString();
  };
  QString faixa;
  if (c.rangeMin.isValid() && c.rangeMax.isValid())
    faixa = QStringLiteral("de %1 a %2").arg(texto(c.rangeMin), texto(c.rangeMax));
  else if (c.rangeMin.isValid())
    faixa = QStringLiteral("a partir de %1").arg(texto(c.rangeMin));
  else
    faixa = QStringLiteral("até %1").arg(texto(c.rangeMax));
  return QStringLiteral("O campo \"%1\" aceita valores %2: %3.").arg(f.def().displayLabel(), faixa, texto(v));
}

void TnDMClientDataSet::nClientDataSetNewRecord() {
  PreencherChavesMestre();
  if (Field* f = nClientDataSet.findField(QStringLiteral("ORIGEMDADO")); f && f->isNull())
    f->setValue(FImportacao ? 3 : 2);
  if (FImportacao) return;
  if (Field* f = nClientDataSet.findField(QStringLiteral("CODIGOESCRIT"))) {
    const int escrit = gCodigoEscrit();
    if (escrit != 0) f->setValue(escrit);
  }
}

void TnDMClientDataSet::ConfigurarAutoValor(Field* campo) {
  if (campo) return;
  if (GetFormInsercao() || HouveAlteracoes()) {
    if (Field* f = nClientDataSet.findField(QStringLiteral("CODIGOUSUARIO")); f && Definicao().carimbaUsuario)
      f->setValue(nDataSetProvider.conexao().codigoUsuario());
    if (Field* f = nClientDataSet.findField(QStringLiteral("DATAHORALCTO"))) f->setValue(Clock::current().now());
  }
  if (Field* f = nClientDataSet.findField(QStringLiteral("ORIGEMDADO"))) {
    if (FImportacao)
      f->setValue(3);
    else if (f->isNull())
      f->setValue(2);
  }
}

static void checarCaracteresValidos(const Dataset& ds);

void TnDMClientDataSet::nClientDataSetBeforePost() {
  ConfigurarAutoValor(nullptr);
  numerarAutoIncremento();
  checarCampos();
  // Always: a register lifts a rule of its own for importing where it says so.
  ValidarDado();
  checarCaracteresValidos(nClientDataSet);
}

// The next number under the row's other key columns, past the rows still
// pending in this dataset.
void TnDMClientDataSet::numerarAutoIncremento() {
  if (nClientDataSet.state() != DataSetState::Insert) return;
  const QStringList chave = CamposChave();
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) {
    Field& f = nClientDataSet.field(i);
    if (!f.def().autoIncrement || !f.isNull()) continue;
    if (DMAutoIncrementarCheck(f) || !EhInteiro(f.type())) continue;
    QStringList partes;
    QVariantList binds;
    QList<Field*> outros;
    for (const QString& c : chave) {
      if (c.compare(f.name(), Qt::CaseInsensitive) == 0) continue;
      Field& k = nClientDataSet.field(c);
      outros << &k;
      if (k.isNull()) {
        partes << coluna(k.name()) + QStringLiteral(" is null");
      } else {
        partes << coluna(k.name()) + QStringLiteral(" = ?");
        binds << k.value();
      }
    }
    qint64 proximo = nDMSQLDataSet().PegarProximoCodigo(Definicao().tabela, coluna(f.name()),
                                                        partes.join(QStringLiteral(" and ")), 0, 1, binds);
    auto clone = nClientDataSet.cloneCursor();
    for (clone->first(); !clone->eof(); clone->next()) {
      bool mesmo = true;
      for (Field* k : outros)
        mesmo = mesmo && detail::valoresIguais(clone->field(k->index()).value(), k->value(), k->type());
      const Field& n = clone->field(f.index());
      if (mesmo && !n.isNull() && n.asInteger() >= proximo) proximo = n.asInteger() + 1;
    }
    // Counted in 64 bits; a number the column cannot hold is refused, never wrapped.
    qint64 maior = f.type() == FieldType::SmallInt  ? std::numeric_limits<qint16>::max()
                   : f.type() == FieldType::Integer ? std::numeric_limits<qint32>::max()
                                                    : std::numeric_limits<qint64>::max();
    if (const FieldScreen* t = f.extension<FieldScreen>(); t && t->coluna().rangeMax.isValid())
      maior = std::min(maior, t->coluna().rangeMax.toLongLong());
    if (proximo > maior)
      throw EnField(f.name(), QStringLiteral("O campo \"%1\" chegou ao maior número que aceita (%2).")
                                  .arg(f.def().displayLabel())
                                  .arg(maior));
    f.setValue(proximo);
  }
}

static int compararLimite(const Field& f, const QVariant& v, const QVariant& limite) {
  if (EhNumerico(f.type()))
    return Decimal::fromVariant(v) < Decimal::fromVariant(limite)
               ? -1
               : (Decimal::fromVariant(limite) < Decimal::fromVariant(v) ? 1 : 0);
  return detail::compararValores(v, f.converter(limite), f.type(), false);
}

// What the editor keeps out of a text, checked again for every row however it
// came, by the rule of values from outside (tabs and line breaks aside: the
// import refuses them in one-line fields itself) and, when the field names
// them, characters outside its valid ones.
static void checarControle(const Field& f, const QString& texto) {
  if (const QString recusa = Nutil::RecusaDoTextoDeFora(texto, f.def().displayLabel(), true); !recusa.isEmpty())
    throw EnField(f.name(), recusa);
}

// An e-mail field holds one address or a list of them (";" or "," between).
static void checarEmails(const Field& f, const QString& texto) {
  static const QRegularExpression separador(QStringLiteral("[;,]"));
  for (const QString& parte : texto.split(separador, Qt::SkipEmptyParts)) {
    const QString endereco = parte.trimmed();
    if (!endereco.isEmpty() && !Nutil::EhEnderecoEmail(endereco))
      throw EnField(f.name(), QStringLiteral("O campo \"%1\" não tem um endereço de e-mail válido: %2.")
                                  .arg(f.def().displayLabel(), endereco));
  }
}

// A leaving date (or any later bound) against the row's own earlier one.
static void checarNaoAntes(const Field& f, const QString& anterior) {
  const Field* a = f.dataset().findField(anterior);
  if (!a || a->isNull() || f.isNull()) return;
  if (detail::compararValores(f.value(), a->value(), f.type(), false) < 0)
    throw EnField(f.name(), QStringLiteral("O campo \"%1\" não pode ser anterior a \"%2\".")
                                .arg(f.def().displayLabel(), a->def().displayLabel()));
}

// After the register's own rules, which may say it in their own words.
static void checarCaracteresValidos(const Dataset& ds) {
  for (int i = 0; i < ds.fieldCount(); ++i) {
    const Field& f = ds.field(i);
    const FieldScreen* t = f.extension<FieldScreen>();
    if (!t || t->validChars().isEmpty() || !ehTexto(f.type()) || f.isNull()) continue;
    const QString texto = f.asString();
    for (const QChar ch : texto)
      if (!t->validChars().contains(ch))
        throw EnField(f.name(), QStringLiteral("O campo \"%1\" aceita apenas os caracteres \"%2\": %3.")
                                    .arg(f.def().displayLabel(), t->validChars(), texto));
  }
}

void TnDMClientDataSet::checarCampos() {
  exigirObrigatorios();
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) {
    Field& f = nClientDataSet.field(i);
    const FieldScreen* t = f.extension<FieldScreen>();
    if (!t) continue;
    const QString rotulo = f.def().displayLabel();
    const QVariant v = f.value();
    const bool vazio = v.isNull() || (ehTexto(f.type()) && v.toString().isEmpty());
    if (vazio) {
      if (t->required()) throw EnField(f.name(), QStringLiteral("O campo \"%1\" é obrigatório.").arg(rotulo));
      continue;
    }
    const ColumnDef& c = t->coluna();
    if ((c.rangeMin.isValid() && compararLimite(f, v, c.rangeMin) < 0) ||
        (c.rangeMax.isValid() && compararLimite(f, v, c.rangeMax) > 0))
      throw EnField(f.name(), c.rangeMessage.isEmpty() ? mensagemFaixa(f, c, v) : c.rangeMessage);
    if (ehTexto(f.type()) && t->maxLength() > 0 && v.toString().size() > t->maxLength())
      throw EnField(f.name(),
                    QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(rotulo).arg(t->maxLength()));
    if (ehTexto(f.type())) checarControle(f, v.toString());
    if (ehTexto(f.type()) && c.control == ControlKind::Email) checarEmails(f, v.toString());
    if (!c.notBefore.isEmpty()) checarNaoAntes(f, c.notBefore);
    if (!t->valorNaLista(v)) throw EnField(f.name(), mensagemInvalido(f));
    if (c.link && !c.link->lookupClass.isEmpty() && ligacaoMudou(f, *c.link)) ValidarLigacao(f);
  }
  UpdateKind kind;
  const bool novo = nClientDataSet.updateStatus(kind) && kind == UpdateKind::Insert;  // not in the table yet
  if (nClientDataSet.state() != DataSetState::Edit || novo || PodeAlterarChave()) return;
  for (const QString& c : CamposChave()) {
    const Field& k = nClientDataSet.field(c);
    if (!detail::valoresIguais(k.value(), k.oldValue(), k.type()))
      throw EnField(k.name(), QStringLiteral("A chave do registro não pode ser alterada."));
  }
}

// ---- apply ----

int TnDMClientDataSet::ApplyUpdates(int maxErrors) {
  garantirCampos();
  if (nClientDataSet.state() == DataSetState::Edit || nClientDataSet.state() == DataSetState::Insert)
    nClientDataSet.post();
  const bool havia = nClientDataSet.changeCount() > 0;
  FAplicadas.clear();
  FAbortou = false;
  FGuardarAplicadas = false;
  if (const QString cadCons = CadCons(); !cadCons.isEmpty() && cadCons.compare(className(), Qt::CaseInsensitive) != 0)
    for (TnDMClientDataSet* r : registrosVivos())
      if (r != this && r->className().compare(cadCons, Qt::CaseInsensitive) == 0) FGuardarAplicadas = true;
  const auto limpar = qScopeGuard([this] { FAplicadas.clear(); });
  if (havia) nClientDataSetBeforeApplyUpdates();
  const int erros = nDataSetProvider.ApplyUpdates(nClientDataSet, maxErrors);
  if (!FValoresLote.empty()) anotarValoresDoLote();
  const bool gravou = havia && !FAbortou && (maxErrors < 0 || erros <= maxErrors);
  if (gravou) {
    sincronizarCadCons();
    nClientDataSetAfterApplyUpdates();
  }
  return erros;
}

void TnDMClientDataSet::SincroCopiarDados(TnDMClientDataSet&) { FSincroPadrao = true; }
void TnDMClientDataSet::SincroDeletar(TnDMClientDataSet&) { FSincroPadrao = true; }

// The write already stands: a lookup whose synchronisation fails is re-read.
void TnDMClientDataSet::sincronizarCadCons() {
  const QString cadCons = CadCons();
  if (FAplicadas.empty() || cadCons.isEmpty() || cadCons.compare(className(), Qt::CaseInsensitive) == 0) return;
  QList<QPointer<TnDMClientDataSet>> pares;
  for (TnDMClientDataSet* r : registrosVivos())
    if (r != this && r->className().compare(cadCons, Qt::CaseInsensitive) == 0) pares << QPointer(r);
  if (pares.isEmpty()) return;
  const Bookmark marca = nClientDataSet.bookmark();
  const QStringList chave = CamposChave();
  const auto restaurar = qScopeGuard([this, marca] {
    FSincroLinha = nullptr;
    if (marca && nClientDataSet.bookmarkValid(marca)) nClientDataSet.gotoBookmark(marca);
  });
  for (const QPointer<TnDMClientDataSet>& par : pares) {
    if (par.isNull() || !par->nClientDataSet.active()) continue;
    par->FSincroPadrao = false;
    try {
      for (const LinhaSincro& linha : FAplicadas) {
        FSincroLinha = &linha;
        if (linha.kind == UpdateKind::Delete) {
          par->SincroDeletar(*this);
          continue;
        }
        QVariantList valores;
        for (const QString& c : chave) valores << linha.valor(c);
        LocalizarChave(valores);
        par->SincroCopiarDados(*this);
      }
      FSincroLinha = nullptr;
      par->DepoisSincronizar();
    } catch (const Error& e) {
      qCWarning(lcRegister) << "Sincronização de" << par->className() << "falhou:" << e.mensagem();
      par->FSincroPadrao = true;
    }
    if (!par.isNull() && par->FSincroPadrao) par->Refresh();
  }
}

}  // namespace platform
