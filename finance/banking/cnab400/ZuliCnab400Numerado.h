#pragma once
// What Safra and Uniprime share: the file number is the account's counter
// plus one in every record, the titles written are counted and summed for
// the trailer, and an empty remittance leaves no file.
#include "ZuliCnab400.h"

#include <platform/error.h>
#include <platform/messages.h>

namespace zuli::cnab400 {

class TnDestinoCnab400Numerado : public TZuliRemDestCNAB400 {
 protected:
  bool ArquivoSemTitulos() const override { return false; }
  void Iniciar(qint64 numeroArquivo) {
    FSeqArquivo = numeroArquivo + 1;
    FDetalhes = 0;
    FTotal = platform::Decimal();
  }
  void Contar(const platform::Dataset& ds) {
    ++FDetalhes;
    FTotal += ValorDe(ds, "ValorCR");
  }
  void MontarTrailer(Escritor& w, const platform::Dataset&, const zuli::remessa::ValoresGravar&) override {
    w.Escrever({
        {1, 1, A, "9"},
        {2, 367, A, ""},
        {369, 8, N, FDetalhes},
        {377, 15, V, FTotal},
        {392, 3, N, FSeqArquivo},
    });
  }

  // Street type, street and house number joined, as both banks read them.
  static QString EnderecoJunto(const platform::Dataset& ds) {
    const platform::Field& casa = ds[QStringLiteral("NumEnderCliente")];
    return Texto(ds, "LogradCliente").trimmed() + Texto(ds, "EnderecoCliente").trimmed() +
           (casa.isNull() ? QString() : casa.asString());
  }
  // A code the bank reads at a fixed width: a longer one would move every later field.
  static QString Exato(const QString& valor, int largura, const char* nome) {
    const QString t = valor.trimmed();
    if (t.size() > largura)
      throw platform::Error(
          platform::Vdconsts::text("ZuliSCnab400Largura", QString::fromUtf8(nome), t, QString::number(largura)));
    return t;
  }

  qint64 FSeqArquivo = 1;
  int FDetalhes = 0;
  platform::Decimal FTotal;
};

}  // namespace zuli::cnab400
